#pragma once

#include <QDialog>

struct Places;
class SyncRun;
class QFrame;
class QLabel;
class QPushButton;

// The About box, opened from the Help menu: the program's name, version and author, the
// Wine prefix that the run found the game in, for a user who has several, the folder of the
// slots and the settings file (a link that opens it in the file manager), and where the slots
// are synced to and when that last got through.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    AboutBox(const Places& places, const SyncRun& sync, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowWinePrefix();
    void ShowDataFolder();
    void ShowSync();

    const Places& places_;
    const SyncRun& sync_;
    QFrame* panel_;
    QLabel* icon_;
    QLabel* productName_;
    QLabel* version_;
    QLabel* copyright_;
    QLabel* contact_;
    QLabel* comments_;
    QLabel* winePrefix_;  // which prefix the game is run in; hidden where there is none
    QLabel* dataFolder_;
    QLabel* syncPlace_;   // the sync's place and its last sync
    QPushButton* okButton_;
};
