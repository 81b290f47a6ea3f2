#include "ui/ProcessWatcher.h"

#include <QEventLoop>
#include <QSocketNotifier>

#include "platform/Process.h"

// The wait handle is a descriptor that becomes readable when the process ends.
std::unique_ptr<QObject> QuitWhenEnded(platform::ChildProcess& process, QEventLoop& loop)
{
    auto ended = std::make_unique<QSocketNotifier>(static_cast<qintptr>(process.WaitHandle()), QSocketNotifier::Read);
    QObject::connect(ended.get(), &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    return ended;
}
