#include "platform/Process.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/ProcessStart.h"
#include "platform/common/SystemError.h"
#include "platform/HomeFolder.h"

namespace platform {

namespace {

using detail::SystemError;

// Wine that ends within this time of its start with a failure has not run the game. A prefix
// that Wine first brings up to date can keep it that long before it gives up.
constexpr auto StartWindow = std::chrono::seconds(10);

// Does the file begin with "MZ", the mark of a Windows (DOS) executable? Fails when it
// cannot be opened.
Result<bool> IsWindowsExecutable(const std::string& path)
{
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return SystemError(Action::Start, path, errno);
    char mark[2] = {};
    std::size_t got = 0;
    while (got < sizeof mark) {
        const ssize_t n = ::read(fd, mark + got, sizeof mark - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return got == 2 && mark[0] == 'M' && mark[1] == 'Z';
}

// The wine of the prefix's manager when it is there, else `wine` from the PATH.
std::string WineProgram(const WinePrefix& prefix)
{
    if (!prefix.managerWine.empty() && ::access(prefix.managerWine.c_str(), X_OK) == 0)
        return prefix.managerWine;
    return "wine";
}

// Proton wants a Steam client's folder. A prefix of Steam's has its root; Heroic's Proton
// runs without Steam, where Steam's own link to its root is taken when Steam is installed,
// and else the prefix's compatdata folder, which Proton only looks into.
std::string SteamClientFolder(const WinePrefix& prefix)
{
    if (!prefix.steamRoot.empty())
        return prefix.steamRoot;
    const std::string link = HomeFolder() + "/.steam/steam";
    return FolderExists(link) ? link : prefix.compatData;
}

struct RunnerCommand {
    std::vector<std::string> arguments;  // the runner first, looked for on the PATH
    std::vector<std::pair<std::string, std::string>> variables;  // set for it over ours
};

Result<RunnerCommand> RunnerCommandFor(const WinePrefix& prefix, const std::string& path)
{
    // A path beginning with "-" must not be taken for an option of wine.
    const std::string program = path[0] == '-' ? "./" + path : path;
    if (const char* wine = std::getenv("WINE"); wine && *wine)
        return RunnerCommand{{wine, program}, {{"WINEPREFIX", prefix.folder}}};
    if (!prefix.proton)
        return RunnerCommand{{WineProgram(prefix), program}, {{"WINEPREFIX", prefix.folder}}};
    if (prefix.protonFolder.empty())
        return FoundError(Action::Start, prefix.folder, ErrorCode::NoProton);
    return RunnerCommand{{prefix.protonFolder + "/proton", "waitforexitandrun", program},
                         {{"STEAM_COMPAT_DATA_PATH", prefix.compatData},
                          {"STEAM_COMPAT_CLIENT_INSTALL_PATH", SteamClientFolder(prefix)},
                          {"WINEPREFIX", prefix.folder}}};
}

// Why Wine, which ended so, did not run the program, told from the beginning of its error
// output; none when it did run it.
std::optional<Error> FailureOfEndedWine(const ProcessEnd& end, const std::string& path)
{
    if (end.status == 0 || end.ranFor > StartWindow)
        return std::nullopt;
    // Debian's wine says so when only its 64-bit part is installed.
    const bool no32Bit = end.errorOutput.find("wine32") != std::string_view::npos;
    return FoundError(Action::Start, path, no32Bit ? ErrorCode::No32BitWine : ErrorCode::WineFailed);
}

// Starts the Windows executable at path in the prefix, through its runner.
Result<std::unique_ptr<ChildProcess>> StartWindowsProgram(const WinePrefix& prefix, const std::string& path)
{
    const auto runner = RunnerCommandFor(prefix, path);
    if (!runner)
        return runner.error();
    auto started = StartProcess({.program = runner->arguments[0],
                                 .searchPath = true,
                                 .arguments = runner->arguments,
                                 .variables = runner->variables,
                                 .shownAs = path,
                                 .startsTheGame = true,
                                 .judgeEnd = [path](const ProcessEnd& end) { return FailureOfEndedWine(end, path); }});
    // A runner that is not there to start, or that may not be run, is a Wine that is missing.
    if (!started) {
        const long code = started.error().systemCode;
        if (code == ENOENT || code == EACCES || code == ENOEXEC) {
            Error noWine = started.error();
            noWine.code = ErrorCode::NoWine;
            return noWine;
        }
    }
    return started;
}

}  // namespace

// A Windows executable goes to Wine; any other program runs itself.
Result<std::unique_ptr<ChildProcess>> StartProgram(const WinePrefix& prefix, const std::string& path)
{
    if (path.empty())
        return SystemError(Action::Start, path, ENOENT);
    const auto windows = IsWindowsExecutable(path);
    if (!windows)
        return windows.error();
    if (*windows)
        return StartWindowsProgram(prefix, path);
    return StartProcess({.program = path, .arguments = {path}, .shownAs = path});
}

}  // namespace platform
