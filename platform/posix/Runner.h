#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Process.h"
#include "platform/wine/WinePrefixes.h"

// What StartProgram needs to know of the runner that starts a Windows executable here: the
// command, and what the runner's failure means. The Wine side (platform/wine/) answers.
namespace platform::detail {

struct RunnerCommand {
    std::vector<std::string> arguments;  // the runner first, looked for on the PATH; empty when there is none
    std::vector<std::pair<std::string, std::string>> variables;  // set for it over ours
    StartTrouble trouble = StartTrouble::None;  // why there is no command
};

// The command that starts the Windows executable at path in the prefix: $WINE when set;
// else the prefix's Proton (`proton waitforexitandrun`) for a Proton prefix, and no command
// (NoProton) when its Proton was not found; else the wine of the prefix's manager, or `wine`.
RunnerCommand RunnerCommandFor(const WinePrefixPlace& prefix, const std::string& path);

// Starts the Windows executable at path through the prefix's runner, as StartProgram does
// for the prefix in use.
std::unique_ptr<ChildProcess> StartWindowsProgram(const WinePrefixPlace& prefix, const std::string& path,
                                                  Error* error, StartTrouble* trouble);

// Why the runner could not be spawned (an errno): NoWine when it is not there to start.
StartTrouble TroubleOfUnstartedRunner(int code);

// Why the runner, which ended with status ranFor after its start, did not run the program,
// told from the beginning of its error output; None when it did run it.
StartTrouble TroubleOfEndedRunner(int status, std::chrono::steady_clock::duration ranFor,
                                  std::string_view errorOutput);

}  // namespace platform::detail
