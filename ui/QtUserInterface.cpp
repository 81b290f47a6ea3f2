/*
 * Carries the core's requests over to Qt: texts become QStrings for the message boxes, progress
 * goes to one shared window, and a change of slots goes to the registered handler. Pause,
 * WaitForExit and DispatchPendingMessages process events before they return, so other handlers can
 * run in the middle of the caller's work.
 */
#include "ui/QtUserInterface.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QTimer>

#include "ui/MessageBoxes.h"
#include "ui/ProcessWatcher.h"
#include "ui/ProgressWindow.h"

static QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

void QtUserInterface::ShowError(const std::string& text)
{
    MessageBoxes::Show(MessageBoxes::Kind::Error, FromUtf8(text));
}

bool QtUserInterface::Confirm(const std::string& text)
{
    return MessageBoxes::Show(MessageBoxes::Kind::Confirmation, FromUtf8(text));
}

bool QtUserInterface::ConfirmDefaultNo(const std::string& text)
{
    return MessageBoxes::Show(MessageBoxes::Kind::ConfirmationDefaultNo, FromUtf8(text));
}

void QtUserInterface::ShowInformation(const std::string& text)
{
    MessageBoxes::Show(MessageBoxes::Kind::Information, FromUtf8(text));
}

void QtUserInterface::ShowPlain(const std::string& text)
{
    MessageBoxes::Show(MessageBoxes::Kind::Plain, FromUtf8(text));
}

void QtUserInterface::ShowProgress()
{
    // The first use of progress_ makes the window, here or in either method below.
    progress_->show();
}

void QtUserInterface::SetProgress(int step)
{
    progress_->SetStep(step);
}

void QtUserInterface::HideProgress()
{
    progress_->hide();
}

void QtUserInterface::BeginWaitCursor()
{
    // Qt stacks override cursors, so each call needs its own EndWaitCursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUserInterface::EndWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

void QtUserInterface::DispatchPendingMessages()
{
    QCoreApplication::processEvents();
}

void QtUserInterface::Pause(int milliseconds)
{
    // Holds up the caller but not the windows, which keep painting and taking input.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void QtUserInterface::WaitForExit(platform::ChildProcess& process)
{
    RunEventsUntilEnded(process);
}

void QtUserInterface::SlotsChanged()
{
    if (slotsChanged_)
        slotsChanged_();
}
