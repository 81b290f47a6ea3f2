/*
 * Sets up the import chooser's OK and cancel buttons and lets the keeper decide which chosen
 * folder counts as a save-file set.
 */
#include "ui/Unit4.h"

#include <QPushButton>

#include "core/SlotKeeper.h"

TForm4::TForm4(const SlotKeeper& keeper, QWidget* parent)
    : FolderChooser(QStringLiteral("ｾｰﾌﾞﾌｧｲﾙｾｯﾄ取り込みﾌｫﾙﾀﾞの選択"), parent), keeper_(keeper)
{
    Button1 = AddButton("Button1", QStringLiteral("ＯＫ"), 56);
    Button2 = AddButton("Button2", QStringLiteral("ｷｬﾝｾﾙ"), 160);
    ok_ = Button1;
    // Off until a folder has been checked.
    Button1->setEnabled(false);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

bool TForm4::Acceptable() const
{
    return keeper_.IsSetFolder(ChosenFolder);
}
