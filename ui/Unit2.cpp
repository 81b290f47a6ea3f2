#include "ui/Unit2.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/Places.h"
#include "platform/Files.h"
#include "ui/MessageBoxes.h"
#include "ui/ShortenedPath.h"
#include "ui/Unit3.h"

static constexpr const char* FolderExistsAlready = "既に同じ名前のフォルダがあります。";
static constexpr const char* CreateFolderFailed = "フォルダの作成に失敗しました。";

TForm2::TForm2(std::string appDir, QWidget* parent)
    : FolderChooser(QStringLiteral("ｾｰﾌﾞﾌｧｲﾙｾｯﾄ書き出しﾌｫﾙﾀﾞの選択"), std::move(appDir), parent)
{
    Button1 = AddButton("Button1", QStringLiteral("ﾌｫﾙﾀﾞ作成"), 16);
    Button2 = AddButton("Button2", QStringLiteral("ＯＫ"), 109);
    Button3 = AddButton("Button3", QStringLiteral("ｷｬﾝｾﾙ"), 200);
    ok_ = Button2;
    Button2->setEnabled(false);

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm2::SetNewFolderDialog(TForm3& form3)
{
    form3_ = &form3;
}

bool TForm2::Acceptable() const
{
    return !ChosenFolder.empty() && WithSlash(ChosenFolder) != appDir_;
}

void TForm2::Button1Click()
{
    form3_->Label2->setText(
        ShortenedPath(QString::fromStdString(ChosenFolder), form3_->Label2->fontMetrics(), form3_->Label2->width()));
    form3_->Edit1->clear();
    form3_->Button1->setEnabled(false);
    if (form3_->exec() != QDialog::Accepted)
        return;
    QCoreApplication::processEvents();

    // With the computer node chosen the folder goes into the root.
    const std::string P = WithSlash(ChosenFolder) + form3_->Edit1->text().toStdString();
    if (platform::FolderExists(P)) {
        FTVEx1->SelectFolder(P);
        FTVEx1->Refresh();
        MessageBoxes::Show(MessageBoxes::Kind::Error, QString::fromUtf8(FolderExistsAlready));
        return;
    }
    platform::Error error;
    if (platform::CreateFolders(P, &error)) {
        FTVEx1->Refresh();
        FTVEx1->SelectFolder(P);
    } else {
        MessageBoxes::Show(MessageBoxes::Kind::Error,
                           QString::fromStdString(messages::WithReason(CreateFolderFailed, ErrorReason(error))));
    }
}
