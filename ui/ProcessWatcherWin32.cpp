#include "ui/ProcessWatcher.h"

#include <QEventLoop>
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
