#include "ui/ProcessWatcher.h"

#include <QEventLoop>
#include <QTimer>
#include <QWinEventNotifier>

#include "platform/Process.h"

// The wait handle is the process handle, signalled when the process ends.
void RunEventsUntilEnded(platform::ChildProcess& process)
{
    QEventLoop loop;
    QWinEventNotifier ended(reinterpret_cast<Qt::HANDLE>(process.WaitHandle()));
    QObject::connect(&ended, &QWinEventNotifier::activated, &loop, &QEventLoop::quit);
    while (!process.HasEnded())
        loop.exec();
}

bool RunEventsAwhile(platform::ChildProcess& process, int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    // The handle of a process that has ended stays signalled: only a running one is watched.
    if (process.HasEnded()) {
        loop.exec();
        return true;
    }
    QWinEventNotifier ended(reinterpret_cast<Qt::HANDLE>(process.WaitHandle()));
    QObject::connect(&ended, &QWinEventNotifier::activated, &loop, &QEventLoop::quit);
    loop.exec();
    return process.HasEnded();
}
