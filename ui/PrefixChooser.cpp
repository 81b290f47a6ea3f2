/*
 * Shows a folder tree with an OK and a cancel button, whose clicks end the dialog as accepted or
 * rejected; the folder picked stays in ChosenFolder for the caller to read afterwards.
 */
#include "ui/PrefixChooser.h"

#include <QDir>
#include <QPushButton>

#include "core/Places.h"
#include "core/Startup.h"

namespace {

// Before the run has found any place: the tree's drives are the system's and home.
const Places& NoPlacesYet()
{
    // Static, because a reference to it leaves the function.
    static const Places none;
    return none;
}

}  // namespace

PrefixChooser::PrefixChooser(QWidget* parent)
    : FolderChooser(QStringLiteral("Wineﾌﾟﾚﾌｨｯｸｽの選択"), NoPlacesYet(), parent)
{
    setObjectName(QStringLiteral("PrefixChooser"));
    ok_ = AddButton("Button1", QStringLiteral("ＯＫ"), 56);
    cancelButton_ = AddButton("Button2", QStringLiteral("ｷｬﾝｾﾙ"), 160);
    ok_->setEnabled(false);

    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void PrefixChooser::showEvent(QShowEvent* event)
{
    FolderChooser::showEvent(event);
    // A folder already chosen is kept; home is only the fallback.
    if (ChosenFolder.empty())
        tree_->SelectFolder(QDir::homePath().toStdString());
    tree_->setFocus();
}

bool PrefixChooser::Acceptable() const
{
    // The empty check comes first, so PrefixHoldsTheGame is not asked about an empty path.
    return !ChosenFolder.empty() && PrefixHoldsTheGame(ChosenFolder);
}
