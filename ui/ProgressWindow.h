#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The progress window, shown while a save-file set is copied. Only the program hides it:
// it has no title-bar buttons, and Esc and the window manager's close do nothing.
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    // Moves the bar to the step of its eight and draws it at once.
    void SetStep(int step);

    // Every way the user has of dismissing a dialog ends here.
    void reject() override;

private:
    QLabel* message_;
    QProgressBar* progressBar_;
};
