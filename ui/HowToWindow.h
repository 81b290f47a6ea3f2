#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;

// The Help menu's how-to: one page in Japanese from the program's own resources, read-only,
// in a small modal window that Esc or 閉じる closes.
class HowToWindow : public QDialog {
    Q_OBJECT
public:
    explicit HowToWindow(QWidget* parent = nullptr);

private:
    QTextBrowser* page_;
    QPushButton* closeButton_;
};
