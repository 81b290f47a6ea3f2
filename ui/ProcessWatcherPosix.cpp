#include "ui/ProcessWatcher.h"

#include <QEventLoop>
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
