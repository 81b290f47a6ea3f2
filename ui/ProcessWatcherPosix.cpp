#include "ui/ProcessWatcher.h"

#include <QEventLoop>
#include <QTimer>
#include <QSocketNotifier>

#include "platform/Process.h"

// The wait handle is a descriptor that becomes readable when the process ends.
void RunEventsUntilEnded(platform::ChildProcess& process)
{
    QEventLoop loop;
    QSocketNotifier ended(static_cast<qintptr>(process.WaitHandle()), QSocketNotifier::Read);
    QObject::connect(&ended, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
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
    QSocketNotifier ended(static_cast<qintptr>(process.WaitHandle()), QSocketNotifier::Read);
    QObject::connect(&ended, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    loop.exec();
    return process.HasEnded();
}
