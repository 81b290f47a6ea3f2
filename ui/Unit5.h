#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The About box, opened from the Help menu: the program's name, version and author, and the
// Wine prefix in use, for a user who has several.
class TForm5 : public QDialog {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Copyright;
    QLabel* Contact;
    QLabel* Comments;
    QLabel* WinePrefix;  // which prefix the game is run in; hidden where there is none
    QPushButton* OKButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowWinePrefix();
};
