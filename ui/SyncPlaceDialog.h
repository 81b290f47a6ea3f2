#pragma once

#include <QDialog>

#include "ui/OnFirstUse.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SlotKeeper;
class SyncFolderChooser;

// "同期先の設定": where the slots meet those of the other machines (an rclone remote that
// `rclone listremotes` names, with a path on it, or a folder picked in the folder chooser, or
// none) and this machine's name there. OK stores them through the keeper, which may refuse.
class SyncPlaceDialog : public QDialog {
    Q_OBJECT
public:
    SyncPlaceDialog(SlotKeeper& keeper, OnFirstUse<SyncFolderChooser>& folderChooser, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The kinds of place, then the remotes by name.
    enum Kind { NoPlace, Folder, FirstRemote };

    // The choice the keeper holds now, and the remotes rclone knows.
    void ShowChoice();
    void KindChanged();
    void ChooseFolder();
    void Store();

    SlotKeeper& keeper_;
    OnFirstUse<SyncFolderChooser>& folderChooser_;
    QLabel* kindCaption_;
    QComboBox* kind_;
    QLabel* pathCaption_;
    QLineEdit* path_;
    QPushButton* browse_;
    QLabel* nameCaption_;
    QLineEdit* name_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};
