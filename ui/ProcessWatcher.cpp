#include "ui/ProcessWatcher.h"

#include <QEventLoop>
#include <QTimer>

#include "platform/Process.h"

void RunEventsUntilEnded(platform::ChildProcess& process)
{
    QEventLoop loop;
    const auto ended = QuitWhenEnded(process, loop);
    while (!process.HasEnded())
        loop.exec();
}

bool RunEventsAwhile(platform::ChildProcess& process, int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    // The handle of a process that has ended stays signalled: only a running one is watched.
    std::unique_ptr<QObject> ended;
    if (!process.HasEnded())
        ended = QuitWhenEnded(process, loop);
    loop.exec();
    return process.HasEnded();
}
