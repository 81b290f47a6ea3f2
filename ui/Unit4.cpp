#include "ui/Unit4.h"

#include <QPushButton>

#include "core/Places.h"
#include "platform/Files.h"

TForm4::TForm4(std::string appDir, QWidget* parent)
    : FolderChooser(QStringLiteral("ｾｰﾌﾞﾌｧｲﾙｾｯﾄ取り込みﾌｫﾙﾀﾞの選択"), std::move(appDir), parent)
{
    Button1 = AddButton("Button1", QStringLiteral("ＯＫ"), 56);
    Button2 = AddButton("Button2", QStringLiteral("ｷｬﾝｾﾙ"), 160);
    ok_ = Button1;
    Button1->setEnabled(false);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

bool TForm4::Acceptable() const
{
    const std::string folder = WithSlash(ChosenFolder);
    return platform::FileExists(folder + SetSettingsName) && folder != appDir_;
}
