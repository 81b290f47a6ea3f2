/*
 * Adds an accept and a cancel button to the folder chooser it derives from, and lets the keeper's
 * sets decide which folder may be accepted.
 */
#include "ui/ImportChooser.h"

#include <QPushButton>

#include "core/SlotKeeper.h"

ImportChooser::ImportChooser(const SlotKeeper& keeper, QWidget* parent)
    : FolderChooser(QStringLiteral("ｾｰﾌﾞﾌｧｲﾙｾｯﾄ取り込みﾌｫﾙﾀﾞの選択"), keeper.Where(), parent), keeper_(keeper)
{
    ok_ = AddButton("Button1", QStringLiteral("ＯＫ"), 56);
    cancelButton_ = AddButton("Button2", QStringLiteral("ｷｬﾝｾﾙ"), 160);
    ok_->setEnabled(false);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

bool ImportChooser::Acceptable() const
{
    // Judged afresh at each call, from the folder chosen at that moment.
    return keeper_.Sets().IsSetFolder(ChosenFolder);
}
