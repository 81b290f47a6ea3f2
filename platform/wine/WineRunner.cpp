#include "platform/posix/Runner.h"

#include <cerrno>
#include <cstdlib>

#include <unistd.h>

#include "platform/Files.h"
#include "platform/posix/HomeFolder.h"

namespace platform::detail {

namespace {

// Wine that ends within this time of its start with a failure has not run the game. A prefix
// that Wine first brings up to date can keep it that long before it gives up.
constexpr auto StartWindow = std::chrono::seconds(10);

// The wine of the prefix's manager when it is there, else `wine` from the PATH.
std::string WineProgram(const WinePrefixPlace& prefix)
{
    if (!prefix.managerWine.empty() && ::access(prefix.managerWine.c_str(), X_OK) == 0)
        return prefix.managerWine;
    return "wine";
}

// Proton wants a Steam client's folder. A prefix of Steam's has its root; Heroic's Proton
// runs without Steam, where Steam's own link to its root is taken when Steam is installed,
// and else the prefix's compatdata folder, which Proton only looks into.
std::string SteamClientFolder(const WinePrefixPlace& prefix)
{
    if (!prefix.steamRoot.empty())
        return prefix.steamRoot;
    const std::string link = HomeFolder() + "/.steam/steam";
    return FolderExists(link) ? link : prefix.compatData;
}

}  // namespace

RunnerCommand RunnerCommandFor(const WinePrefixPlace& prefix, const std::string& path)
{
    // A path beginning with "-" must not be taken for an option of wine.
    const std::string program = path[0] == '-' ? "./" + path : path;
    if (const char* wine = std::getenv("WINE"); wine && *wine)
        return {{wine, program}, {{"WINEPREFIX", prefix.folder}}};
    if (!prefix.proton)
        return {{WineProgram(prefix), program}, {{"WINEPREFIX", prefix.folder}}};
    if (prefix.protonFolder.empty())
        return {{}, {}, StartTrouble::NoProton};
    return {{prefix.protonFolder + "/proton", "waitforexitandrun", program},
            {{"STEAM_COMPAT_DATA_PATH", prefix.compatData},
             {"STEAM_COMPAT_CLIENT_INSTALL_PATH", SteamClientFolder(prefix)},
             {"WINEPREFIX", prefix.folder}}};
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
