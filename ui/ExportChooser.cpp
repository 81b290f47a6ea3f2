/*
 * Adds three buttons to the folder chooser and makes new folders in the chosen one. The tree's
 * Change signal drives the buttons, and SlotKeeper's sets decide which folder is acceptable and
 * create new ones.
 */
#include "ui/ExportChooser.h"

#include <QCoreApplication>
#include <QPushButton>

#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/SlotKeeper.h"
#include "ui/MessageBoxes.h"
#include "ui/NewFolderDialog.h"

ExportChooser::ExportChooser(const SlotKeeper& keeper, OnFirstUse<NewFolderDialog>& newFolderDialog, QWidget* parent)
    : FolderChooser(QStringLiteral("ｾｰﾌﾞﾌｧｲﾙｾｯﾄ書き出しﾌｫﾙﾀﾞの選択"), keeper.Where(), parent),
      keeper_(keeper),
      newFolderDialog_(newFolderDialog)
{
    newFolderButton_ = AddButton("Button1", QStringLiteral("ﾌｫﾙﾀﾞ作成"), 16);
    ok_ = AddButton("Button2", QStringLiteral("ＯＫ"), 109);
    cancelButton_ = AddButton("Button3", QStringLiteral("ｷｬﾝｾﾙ"), 200);
    ok_->setEnabled(false);
    // Without a chosen folder there is no place for a new one.
    newFolderButton_->setEnabled(false);

    connect(newFolderButton_, &QPushButton::clicked, this, &ExportChooser::MakeNewFolder);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    // The base class connected its own slot to Change first, and slots run in the order of
    // connection, so ChosenFolder is already the new folder here.
    connect(tree_, &FolderTree::Change, this, [this] { newFolderButton_->setEnabled(!ChosenFolder.empty()); });
}

// Asked by FolderChanged at each change of the selection, after ChosenFolder is set, to enable or
// disable OK.
bool ExportChooser::Acceptable() const
{
    return keeper_.Sets().CanExportTo(ChosenFolder);
}

void ExportChooser::MakeNewFolder()
{
    const std::optional<std::string> name = newFolderDialog_->AskName(ChosenFolder);
    if (!name)
        return;
    QCoreApplication::processEvents();

    const auto folder = keeper_.Sets().MakeSetFolder(ChosenFolder, *name);
    using Outcome = NewFolder::Outcome;
    switch (folder.outcome) {
    case Outcome::ExistedAlready:
        tree_->SelectFolder(folder.path);
        tree_->Refresh();
        MessageBoxes::Show(MessageBoxes::Kind::Error, QString::fromUtf8(messages::FolderExistsAlready));
        break;
    // The tree takes the focus from the button, where a second Enter would ask again.
    case Outcome::Made:
        // Refresh restores the former selection, so the new folder is selected after it. That
        // raises Change, which makes it the ChosenFolder and updates the buttons.
        tree_->Refresh();
        tree_->SelectFolder(folder.path);
        tree_->setFocus(Qt::OtherFocusReason);
        break;
    case Outcome::Failed:
        MessageBoxes::Show(MessageBoxes::Kind::Error,
                           QString::fromStdString(messages::WithReason(messages::CreateFolderFailed, ErrorReason(folder.error))));
        break;
    }
}
