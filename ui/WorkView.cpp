/*
 * Turns progress calls from long work into Qt window, cursor and event-loop operations.
 */
#include "ui/WorkView.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QTimer>

#include "ui/ProgressWindow.h"

void WorkView::BusyChanged(bool busy)
{
    // An empty std::function would throw if called.
    if (busyChanged_)
        busyChanged_(busy);
}

void WorkView::ShowProgress()
{
    progress_->show();
}

void WorkView::SetProgress(int step)
{
    progress_->SetStep(step);
}

void WorkView::HideProgress()
{
    progress_->hide();
}

void WorkView::BeginWaitCursor()
{
    // Override cursors stack, so each call needs its own EndWaitCursor().
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void WorkView::EndWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

void WorkView::DispatchPendingMessages()
{
    QCoreApplication::processEvents();
}

void WorkView::Pause(int milliseconds)
{
    // A nested loop waits while events, user input included, are still handled.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}
