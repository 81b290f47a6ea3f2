#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Process.h"

// Starting a program with more than StartProgram gives, for what starts programs through
// another one (Wine starting a Windows program). POSIX only: the process backend offers it.
namespace platform {

// How a program that has ended ran, for the judge of its end.
struct ProcessEnd {
    int status = 0;  // its exit status, or 128 + the signal that ended it
    std::chrono::steady_clock::duration ranFor{};
    std::string_view errorOutput;  // the beginning of what it wrote to its error output
};

struct ProcessStart {
    std::string program{};  // the file to run, or with searchPath a name to look for in the PATH
    bool searchPath = false;
    std::vector<std::string> arguments{};  // its own name first
    std::vector<std::pair<std::string, std::string>> variables{};  // set for it over this program's own
    // What a failure to watch its end names: the program as the user knows it.
    std::string shownAs{};
    // It starts the game rather than being it (ChildProcess::StartsTheGame).
    bool startsTheGame = false;
    // When given, its error output is passed on to this program's with its beginning kept,
    // and once it has ended this judges how it ran: what ChildProcess::FailureAtStart says.
    std::function<std::optional<Error>(const ProcessEnd&)> judgeEnd{};
};

// Starts the program and watches for its end, as StartProgram does. A program that cannot be
// spawned fails with the errno of the spawn as its system code.
[[nodiscard]] Result<std::unique_ptr<ChildProcess>> StartProcess(const ProcessStart& start);

}  // namespace platform
