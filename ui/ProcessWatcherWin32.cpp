#include "ui/ProcessWatcher.h"

#include <QEventLoop>
#include <QWinEventNotifier>

#include "platform/Process.h"

// The wait handle is the process handle, signalled when the process ends. The notifier is
// turned off when it fires: left on, it waits on the system's thread pool again at once, for
// a handle that stays signalled, over and over until it is destroyed, and such a wait can
// still be under way then (a tests' run under Wine crashed on a thread pool thread there).
std::unique_ptr<QObject> QuitWhenEnded(platform::ChildProcess& process, QEventLoop& loop)
{
    auto ended = std::make_unique<QWinEventNotifier>(reinterpret_cast<Qt::HANDLE>(process.WaitHandle()));
    QWinEventNotifier* notifier = ended.get();
    QObject::connect(notifier, &QWinEventNotifier::activated, &loop, [notifier, &loop] {
        notifier->setEnabled(false);
        loop.quit();
    });
    return ended;
}
