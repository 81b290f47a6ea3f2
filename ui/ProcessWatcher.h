#pragma once

#include <memory>

class QEventLoop;
class QObject;

namespace platform {
class ChildProcess;
}

// Runs the event loop until the process has ended, woken by the system when it ends.
void RunEventsUntilEnded(platform::ChildProcess& process);

// Runs the event loop for the time, or until the process ends when it is still running;
// true when it has ended.
bool RunEventsAwhile(platform::ChildProcess& process, int milliseconds);

// What the system signals when the running process ends, made to quit the loop then; one
// per system.
std::unique_ptr<QObject> QuitWhenEnded(platform::ChildProcess& process, QEventLoop& loop);
