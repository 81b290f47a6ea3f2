#pragma once

namespace platform {
class ChildProcess;
}

// Runs the event loop until the process has ended, woken by the system when it ends.
void RunEventsUntilEnded(platform::ChildProcess& process);
