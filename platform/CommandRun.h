#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Result.h"

// Running another program to its end for what it prints (rclone), without a shell.
namespace platform {

struct CommandLimits {
    std::size_t outputBytes = 16 * 1024 * 1024;  // of standard output and of standard error each
    std::chrono::milliseconds time = std::chrono::minutes(5);
    // Called on the caller's thread again and again while the program runs, a few hundredths
    // of a second apart, so that the caller's windows stay alive meanwhile; none to just wait.
    std::function<void()> meanwhile = {};
};

struct CommandOutput {
    int exitStatus = 0;  // the program's exit status; 128 + the signal that ended it on POSIX
    std::string output;  // its standard output
    std::string errors;  // its standard error
};

// Runs arguments[0] with the arguments after it, each passed as one argument exactly as it
// stands, whatever spaces, quotes or shell characters it holds. The program is a path, or a
// name looked for on the PATH (on Windows with ".exe" added when it has no extension, and
// never in the working folder). It gets an empty standard input and this process's
// environment. Whatever its exit status, a program that ended gives its output. Fails with
// Action::Start when it cannot be started (NotFound where there is no such program), and
// ends it and fails with Action::Run when it runs longer than limits.time (TimedOut) or
// prints more than limits.outputBytes (TooLarge).
[[nodiscard]] Result<CommandOutput> RunCommand(const std::vector<std::string>& arguments,
                                               const CommandLimits& limits = {});

// The file RunCommand would start for the program's name or path; none where there is none.
[[nodiscard]] std::optional<std::string> FindProgram(const std::string& name);

// The arguments as one command line that a Windows program splits back into the same
// arguments (the rules of CommandLineToArgvW and the C runtime): an argument with a space,
// a tab or a quote, or an empty one, is quoted, its quotes and the backslashes before them
// escaped.
[[nodiscard]] std::string WindowsCommandLine(const std::vector<std::string>& arguments);

}  // namespace platform
