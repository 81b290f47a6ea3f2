/*
 * Sets up the export chooser's buttons and makes new folders on request. The folder tree and
 * ChosenFolder come from FolderChooser, while the keeper judges whether a folder can take a set.
 * Button1Click runs the name dialog, passes the name to the keeper and brings the tree into line
 * with the outcome.
 */
#include "ui/Unit2.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/SlotKeeper.h"
#include "ui/MessageBoxes.h"
#include "ui/ShortenedPath.h"
#include "ui/Unit3.h"

TForm2::TForm2(const SlotKeeper& keeper, OnFirstUse<TForm3>& form3, QWidget* parent)
    : FolderChooser(QStringLiteral("ｾｰﾌﾞﾌｧｲﾙｾｯﾄ書き出しﾌｫﾙﾀﾞの選択"), parent), keeper_(keeper), Form3(form3)
{
    Button1 = AddButton("Button1", QStringLiteral("ﾌｫﾙﾀﾞ作成"), 16);
    Button2 = AddButton("Button2", QStringLiteral("ＯＫ"), 109);
    Button3 = AddButton("Button3", QStringLiteral("ｷｬﾝｾﾙ"), 200);
    ok_ = Button2;
    // Off at first, as no folder has passed Acceptable yet.
    Button2->setEnabled(false);

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
}

bool TForm2::Acceptable() const
{
    return keeper_.CanExportTo(ChosenFolder);
}

void TForm2::Button1Click()
{
    Form3->Label2->setText(
        ShortenedPath(QString::fromStdString(ChosenFolder), Form3->Label2->fontMetrics(), Form3->Label2->width()));
    // The same dialog object serves every call, so the previous name has to go.
    Form3->Edit1->clear();
    // Clearing an already empty field emits no textChanged, so the button is disabled here
    // explicitly.
    Form3->Button1->setEnabled(false);
    if (Form3->exec() != QDialog::Accepted)
        return;
    // Lets pending events, such as repaints after the dialog has closed, run before the folder is
    // made.
    QCoreApplication::processEvents();

    const auto folder = keeper_.MakeSetFolder(ChosenFolder, Form3->Edit1->text().toStdString());
    using Outcome = SlotKeeper::NewFolder::Outcome;
    switch (folder.outcome) {
    case Outcome::ExistedAlready:
        FTVEx1->SelectFolder(folder.path);
        FTVEx1->Refresh();
        MessageBoxes::Show(MessageBoxes::Kind::Error, QString::fromUtf8(messages::FolderExistsAlready));
        break;
    case Outcome::Made:
        // The new folder is not in the tree as last read, so the refresh comes before the
        // selection.
        FTVEx1->Refresh();
        FTVEx1->SelectFolder(folder.path);
        break;
    case Outcome::Failed:
        MessageBoxes::Show(MessageBoxes::Kind::Error,
                           QString::fromStdString(messages::WithReason(messages::CreateFolderFailed, ErrorReason(folder.error))));
        break;
    }
}
