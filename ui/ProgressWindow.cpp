/*
 * Shows a fixed message above a bar that the caller moves through SetStep. The window runs no work
 * or timer of its own, and it stays up until the caller hides it.
 */
#include "ui/ProgressWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include "ui/ProgramIcon.h"

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("処理中"));
    setWindowIcon(ProgramIcon());
    setFixedSize(292, 123);

    message_ = new QLabel(QStringLiteral("処理中です。しばらくお待ち下さい。"), this);
    message_->setObjectName(QStringLiteral("Label1"));
    message_->move(49, 32);
    message_->adjustSize();

    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("PB1"));
    progressBar_->setGeometry(10, 80, 272, 17);
    // Steps run from 0 to 8; QProgressBar ignores a value outside its range and keeps the old one.
    progressBar_->setRange(0, 8);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);

    move(screen()->availableGeometry().center() - rect().center());
}

void ProgressWindow::SetStep(int step)
{
    progressBar_->setValue(step);
    // Paints before returning, so the step shows even while the caller keeps the event loop from
    // running.
    progressBar_->repaint();
}

// QDialog closes itself through reject() on Esc and on a close request while shown.
void ProgressWindow::reject() {}
