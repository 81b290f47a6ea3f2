/*
 * Edits the sync's choice as a kind, a path and a machine name, and joins the first two into one
 * place text when storing. Each showing fills the fields from the keeper again, so what a
 * cancelled one left behind is gone. The index of the kind box steers the rest: it decides which
 * fields are enabled and how the place is put together. The dialog is accepted only when the
 * keeper reports the choice as done.
 */
#include "ui/SyncPlaceDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

#include "core/SlotKeeper.h"
#include "core/sync/SyncPlace.h"
#include "ui/ProgramIcon.h"
#include "ui/StorableTextValidator.h"
#include "ui/SyncFolderChooser.h"

namespace {

// 124 + 156 ends at 280, the right edge of the path's own line too (12 + 268), which leaves a
// margin of 12 in the width of 292.
constexpr int FieldLeft = 124;
constexpr int FieldWidth = 156;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

SyncPlaceDialog::SyncPlaceDialog(SlotKeeper& keeper, OnFirstUse<SyncFolderChooser>& folderChooser, QWidget* parent)
    : QDialog(parent), keeper_(keeper), folderChooser_(folderChooser)
{
    setObjectName(QStringLiteral("SyncPlaceDialog"));
    setWindowTitle(QStringLiteral("同期先の設定"));
    setWindowIcon(ProgramIcon());
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(292, 177);

    kindCaption_ = new QLabel(QStringLiteral("同期先(&P):"), this);
    kind_ = new QComboBox(this);
    pathCaption_ = new QLabel(QStringLiteral("フォルダ(&F):"), this);
    path_ = new QLineEdit(this);
    browse_ = new QPushButton(QStringLiteral("参照(&B)..."), this);
    nameCaption_ = new QLabel(QStringLiteral("この機械の名前(&N):"), this);
    name_ = new QLineEdit(this);
    okButton_ = new QPushButton(QStringLiteral("ＯＫ"), this);
    cancelButton_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    kind_->setObjectName(QStringLiteral("PlaceKind"));
    path_->setObjectName(QStringLiteral("PlacePath"));
    browse_->setObjectName(QStringLiteral("Browse"));
    name_->setObjectName(QStringLiteral("MachineName"));
    okButton_->setObjectName(QStringLiteral("OKButton"));
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    kindCaption_->setBuddy(kind_);
    pathCaption_->setBuddy(path_);
    nameCaption_->setBuddy(name_);
    // The validators hold back what is typed or pasted; setText goes past them, so a stored value
    // is shown whatever it holds.
    path_->setValidator(new StorableTextValidator(path_));
    name_->setValidator(new StorableTextValidator(name_));

    // Each caption beside its field; the path, which can be long, has a line of its own.
    const int lineHeight = std::max(20, fontMetrics().height() + 6);
    kind_->setGeometry(FieldLeft, 12, FieldWidth, lineHeight + 2);
    browse_->setGeometry(FieldLeft, 42, 75, 25);
    path_->setGeometry(12, 72, 268, lineHeight);
    name_->setGeometry(FieldLeft, 104, FieldWidth, lineHeight);
    const std::pair<QLabel*, QWidget*> captions[] = {{kindCaption_, kind_}, {pathCaption_, browse_}, {nameCaption_, name_}};
    for (auto [caption, field] : captions) {
        caption->adjustSize();
        // Centres the caption on its field: beside a field at 42 that is 25 high, a caption 15
        // high goes to 42 + 5 = 47.
        caption->move(12, field->y() + (field->height() - caption->height()) / 2);
    }
    okButton_->setGeometry(56, 140, 75, 25);
    cancelButton_->setGeometry(160, 140, 75, 25);
    okButton_->setDefault(true);

    connect(kind_, &QComboBox::currentIndexChanged, this, &SyncPlaceDialog::KindChanged);
    connect(browse_, &QPushButton::clicked, this, &SyncPlaceDialog::ChooseFolder);
    connect(okButton_, &QPushButton::clicked, this, &SyncPlaceDialog::Store);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    move(screen()->availableGeometry().center() - rect().center());
}

void SyncPlaceDialog::showEvent(QShowEvent* event)
{
    ShowChoice();
    QDialog::showEvent(event);
}

void SyncPlaceDialog::ShowChoice()
{
    const SyncChoice& choice = keeper_.Sync().Choice();
    const QString place = Q(choice.place);
    // Clearing and filling the box moves its current index, which would run KindChanged on a
    // half-filled list. The signals stay blocked until the function returns, so its last line
    // calls KindChanged itself.
    QSignalBlocker quiet(kind_);
    kind_->clear();
    // The items must keep the order of Kind: index 0 is NoPlace, 1 is Folder, and the remotes
    // begin at 2, FirstRemote.
    kind_->addItem(QStringLiteral("同期しない"));
    kind_->addItem(QStringLiteral("フォルダ"));
    // Without rclone (or its configuration) there are folders only, and the remote already
    // chosen, which stays as it is unless the user chooses otherwise.
    QStringList remotes;
    for (const std::string& remote : keeper_.Sync().Remotes().value_or(std::vector<std::string>()))
        remotes << Q(remote);
    const PlaceKind chosenKind = KindOfPlace(choice.place);
    const QString chosenRemote = chosenKind == PlaceKind::Rclone ? Q(RemoteNameOf(choice.place)) : QString();
    if (!chosenRemote.isEmpty() && !remotes.contains(chosenRemote))
        remotes << chosenRemote;
    // The colon is for show; the bare name goes in the item's data, where findData and Store look
    // for it.
    for (const QString& remote : remotes)
        kind_->addItem(remote + QLatin1Char(':'), remote);
    if (chosenKind == PlaceKind::Rclone) {
        kind_->setCurrentIndex(kind_->findData(chosenRemote));
        // Skips the name and its colon: for "usb:saves/a" the name has 3 characters, so the path
        // shown starts at 4, "saves/a".
        path_->setText(place.mid(chosenRemote.size() + 1));
    } else {
        // A value that is neither kind shows as it stands, for the user to mend.
        kind_->setCurrentIndex(place.isEmpty() ? NoPlace : Folder);
        path_->setText(place);
    }
    name_->setText(Q(choice.machineName));
    // The placeholder is never stored: a field left empty reaches the keeper as an empty name.
    name_->setPlaceholderText(Q(SyncRun::SystemsMachineName()));
    KindChanged();
}

void SyncPlaceDialog::KindChanged()
{
    const int kind = kind_->currentIndex();
    pathCaption_->setText(kind >= FirstRemote ? QStringLiteral("パス(&F):") : QStringLiteral("フォルダ(&F):"));
    // The label keeps its old size when its text changes, and a longer text would be cut off.
    pathCaption_->adjustSize();
    path_->setEnabled(kind != NoPlace);
    browse_->setEnabled(kind == Folder);
}

void SyncPlaceDialog::ChooseFolder()
{
    // Cancelling the chooser leaves the path as it was typed.
    if (const auto folder = folderChooser_->Choose(path_->text().toStdString()))
        path_->setText(Q(*folder));
}

// A remote's path is the remote's name, a colon and the path on it.
void SyncPlaceDialog::Store()
{
    const int kind = kind_->currentIndex();
    // Stays empty for NoPlace, whatever text the disabled path field still holds.
    std::string place;
    if (kind == Folder)
        place = path_->text().toStdString();
    else if (kind >= FirstRemote)
        place = (kind_->currentData().toString() + QLatin1Char(':') + path_->text()).toStdString();
    // Any other outcome leaves the dialog open with its fields, so the user can change them or
    // cancel.
    if (keeper_.Sync().Choose({place, name_->text().toStdString()}) == CommandOutcome::Done)
        accept();
}
