#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The progress window, shown while a save-file set is copied. Only the program hides it:
// it has no title-bar buttons, and Esc and the window manager's close do nothing.
class TForm6 : public QDialog {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);

    QLabel* Label1;
    QProgressBar* PB1;

    // Every way the user has of dismissing a dialog ends here.
    void reject() override;
};
