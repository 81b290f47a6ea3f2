#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Result.h"
#include "platform/WinePrefix.h"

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
    [[nodiscard]] std::intptr_t WaitHandle() const;

    // Without blocking: has the program ended?
    [[nodiscard]] bool HasEnded();

    // Blocks until the program has ended.
    void WaitUntilEnded();
    // Blocks until the program has ended, for the time at most; true when it has ended.
    [[nodiscard]] bool WaitUntilEnded(int milliseconds);

    // Once it has ended: why the program it was to start did not run, when what started it
    // (Wine) ended within moments of its start with a failure of its own. None for a program
    // that ran, or that did not go through Wine.
    [[nodiscard]] std::optional<Error> FailureAtStart();

    // Once it has ended: whether it crashed. On POSIX it was ended by a signal; on Windows
    // its exit code is an error status of the system (NTSTATUS severity "error", such as
    // 0xC0000005 for an access violation). False while it runs.
    [[nodiscard]] bool EndedByCrash();

    // Whether the program starts the game rather than being it (Wine, Proton, a launcher's
    // command): its end need not be the game's end.
    [[nodiscard]] bool StartsTheGame() const;

private:
    std::unique_ptr<Native> native_;
};

// Starts the executable at path, exactly that file, with no arguments, no shell, the
// program's environment and current folder. A Windows executable is started through Wine
// on Linux, with WINEPREFIX set to the prefix: $WINE when set; else, in a prefix made by
// Proton, that Proton (`proton waitforexitandrun`, with Steam's compatibility variables);
// else the wine that the prefix's manager runs it with, else `wine` from the PATH. Windows
// runs it itself and has no prefix. Fails when it cannot be started, or when its end could
// not be watched (the program is then stopped at once): with NoWine when Wine is missing,
// NoProton when the prefix's Proton is.
[[nodiscard]] Result<std::unique_ptr<ChildProcess>> StartProgram(const WinePrefix& prefix, const std::string& path);

// Where the program that StartCommand starts for this name lies: the name itself when it
// holds a folder separator, else the first executable file of that name in the PATH's
// folders (on Windows, as the system searches for a program, ".exe" added to a name
// without an extension).
[[nodiscard]] Result<std::string> FindCommand(const std::string& name);

// Runs a command as a launcher gives it: the program FindCommand finds for arguments[0],
// with all the arguments (arguments[0] as its own name), no shell, the program's environment
// and current folder.
[[nodiscard]] Result<std::unique_ptr<ChildProcess>> StartCommand(const std::vector<std::string>& arguments);

}  // namespace platform
