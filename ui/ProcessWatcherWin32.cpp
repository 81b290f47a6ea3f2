#include "ui/ProcessWatcher.h"

#include <QEventLoop>
#include <QWinEventNotifier>

#include "platform/Process.h"

// The wait handle is the process handle, signalled when the process ends.
std::unique_ptr<QObject> QuitWhenEnded(platform::ChildProcess& process, QEventLoop& loop)
{
    auto ended = std::make_unique<QWinEventNotifier>(reinterpret_cast<Qt::HANDLE>(process.WaitHandle()));
    QObject::connect(ended.get(), &QWinEventNotifier::activated, &loop, &QEventLoop::quit);
    return ended;
}
