#include "platform/posix/Runner.h"

#include <cerrno>
#include <cstdlib>

#include <unistd.h>

#include "platform/wine/WinePrefixes.h"

namespace platform::detail {

namespace {

// Wine that ends within this time of its start with a failure has not run the game. A prefix
// that Wine first brings up to date can keep it that long before it gives up.
constexpr auto StartWindow = std::chrono::seconds(10);

// $WINE, else the wine of the prefix's manager when it is there, else `wine` from the PATH.
std::string WineProgram(const WinePrefixPlace& prefix)
{
    if (const char* wine = std::getenv("WINE"); wine && *wine)
        return wine;
    if (!prefix.managerWine.empty() && ::access(prefix.managerWine.c_str(), X_OK) == 0)
        return prefix.managerWine;
    return "wine";
}

}  // namespace

RunnerCommand WindowsRunnerCommand(const std::string& path)
{
    // A path beginning with "-" must not be taken for an option of wine.
    const std::string program = path[0] == '-' ? "./" + path : path;
    const WinePrefixPlace prefix = WinePrefixUsed();
    return {{WineProgram(prefix), program}, {{"WINEPREFIX", prefix.folder}}};
}

StartTrouble TroubleOfUnstartedRunner(int code)
{
    return code == ENOENT || code == EACCES || code == ENOEXEC ? StartTrouble::NoWine : StartTrouble::None;
}

StartTrouble TroubleOfEndedRunner(int status, std::chrono::steady_clock::duration ranFor,
                                  std::string_view errorOutput)
{
    if (status == 0 || ranFor > StartWindow)
        return StartTrouble::None;
    // Debian's wine says so when only its 64-bit part is installed.
    return errorOutput.find("wine32") != std::string_view::npos ? StartTrouble::No32BitWine
                                                                  : StartTrouble::WineFailed;
}

}  // namespace platform::detail
