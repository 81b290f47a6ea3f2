#pragma once

#include <memory>
#include <string>

#include "platform/Process.h"
#include "platform/wine/WinePrefixes.h"

// How a Windows executable starts on Linux: through the runner of the prefix it is in.
namespace platform {

// Starts the Windows executable at path in the prefix, through $WINE when it is set; else,
// for a Proton prefix, its Proton (`proton waitforexitandrun`), failing with NoProton when
// that was not found; else the wine of the prefix's manager, or `wine` from the PATH. Fails
// with NoWine when the runner is not there to start.
[[nodiscard]] Result<std::unique_ptr<ChildProcess>> StartWindowsProgram(const WinePrefixPlace& prefix,
                                                                        const std::string& path);

}  // namespace platform
