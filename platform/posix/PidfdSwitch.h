#pragma once

// Whether StartProgram may watch a program's end through a pidfd (on by default). Off, it
// takes the way a kernel without pidfds leaves: a thread that waits for the program. Tests
// switch it off to run that way.
namespace platform {

void AllowPidfd(bool allowed);

}  // namespace platform
