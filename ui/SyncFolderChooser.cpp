/*
 * Runs the folder chooser modally and hands back the folder chosen, with the keeper's sync
 * deciding which folders may be accepted.
 */
#include "ui/SyncFolderChooser.h"

#include <QPushButton>

#include "core/SlotKeeper.h"

SyncFolderChooser::SyncFolderChooser(const SlotKeeper& keeper, QWidget* parent)
    : FolderChooser(QStringLiteral("同期先ﾌｫﾙﾀﾞの選択"), keeper.Where(), parent), keeper_(keeper)
{
    setObjectName(QStringLiteral("SyncFolderChooser"));
    ok_ = AddButton("Button1", QStringLiteral("ＯＫ"), 56);
    cancelButton_ = AddButton("Button2", QStringLiteral("ｷｬﾝｾﾙ"), 160);
    ok_->setEnabled(false);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<std::string> SyncFolderChooser::Choose(const std::string& folder)
{
    // An empty folder selects nothing here, so the tree stays as it was.
    if (!folder.empty())
        tree_->SelectFolder(folder);
    // Cancelling gives no value, which the caller must tell from a chosen folder.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return ChosenFolder;
}

bool SyncFolderChooser::Acceptable() const
{
    return keeper_.Sync().MayBePlace(ChosenFolder);
}
