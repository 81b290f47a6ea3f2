#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Error.h"

namespace platform {

// A program started by StartProgram. Destroying it does not stop the program.
class ChildProcess {
public:
    struct Native;
    explicit ChildProcess(std::unique_ptr<Native> native);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // A handle that becomes signalled (readable on POSIX) when the program has ended, for an
    // event loop to watch: a pidfd, or a pipe that a waiting thread writes into, on POSIX; a
    // process HANDLE on Windows. Always valid.
    std::intptr_t WaitHandle() const;

    // Without blocking: has the program ended?
    bool HasEnded();

    // Blocks until the program has ended.
    void WaitUntilEnded();

private:
    std::unique_ptr<Native> native_;
};

// Starts the executable at path, exactly that file, with no arguments, no shell, the
// program's environment and current folder. A Windows executable is started through Wine
// on POSIX. Returns null and sets *error when it cannot be started, or when its end could
// not be watched (the program is then stopped at once).
std::unique_ptr<ChildProcess> StartProgram(const std::string& path, Error* error);

}  // namespace platform
