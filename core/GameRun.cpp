#include "core/GameRun.h"

#include <chrono>
#include <optional>

#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/UserInterface.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/TopLevelWindows.h"

namespace {

// How often the game's window is looked for while a command that starts the game runs and
// after it ended, and how long the window may take to appear after its end.
constexpr int WindowLookInterval = 500;
constexpr auto WindowGrace = std::chrono::seconds(10);
// How long the game's window may be gone while what started it still runs before the user is
// asked whether to stop waiting for it.
constexpr auto StarterPatience = std::chrono::seconds(30);

}  // namespace

GameEnd GameRun::Play(int slot)
{
    const std::vector<std::string>& command = run_.launchCommand;
    const std::string gameSave = run_.places.GameSaveFile();
    const auto saveBefore = platform::LastWriteStamp(gameSave);
    const auto started = command.empty() ? platform::StartProgram(run_.places.winePrefix, run_.places.GameExe())
                                         : platform::StartCommand(command);
    if (!started) {
        const std::string failure = command.empty() ? messages::GameDidNotStart : messages::CommandDidNotStart(command[0]);
        ui_.ShowError(messages::WithReason(failure, ErrorReason(started.error())));
        return GameEnd::NotStarted;
    }
    platform::ChildProcess& game = **started;
    const Awaited awaited = AwaitEndOfGame(game, slot);
    if (awaited.leftRunning)
        return GameEnd::Ended;
    // Wine that gave up at once wrote no save: the user learns why instead of seeing nothing.
    // A game whose window was up did start, whatever became of the Wine that started it.
    const auto failedStart = game.FailureAtStart();
    if (!awaited.windowSeen && failedStart && platform::LastWriteStamp(gameSave) == saveBefore)
        ui_.ShowError(messages::WithReason(messages::GameDidNotStart, ErrorReason(*failedStart)));
    return game.EndedByCrash() ? GameEnd::Crashed : GameEnd::Ended;
}

// The game itself ends with its process. What starts it (Wine, Proton, a launcher's command)
// may end before the game does, or after it, or start it and end at once: the game then ends
// when its window has gone, given some time to appear first. Without a display no window can
// be seen, and the process's end is the game's. A command that runs on long after the game's
// window has gone (a Proton that sleeps, a wrapper that waits on something else) would keep
// the save from its slot: the user is asked whether to take it back now, once, and again
// each time they ask the run to end.
GameRun::Awaited GameRun::AwaitEndOfGame(platform::ChildProcess& game, int slot)
{
    if (!game.StartsTheGame() || !platform::TopLevelWindowsCanBeSeen()) {
        ui_.WaitForExit(game);
        return {};
    }
    using Clock = std::chrono::steady_clock;
    Awaited awaited;
    std::optional<Clock::time_point> goneSince;
    bool declined = false;
    while (!ui_.WaitAwhile(game, WindowLookInterval)) {
        if (platform::TopLevelWindowExists(GameWindowTitle)) {
            awaited.windowSeen = true;
            goneSince.reset();
            continue;
        }
        if (!awaited.windowSeen)
            continue;
        if (!goneSince)
            goneSince = Clock::now();
        const bool endAsked = ui_.TakeEndRequest();
        if (Clock::now() - *goneSince < StarterPatience || (declined && !endAsked))
            continue;
        if (ui_.Confirm(messages::StarterStillRuns(slot))) {
            awaited.leftRunning = true;
            return awaited;
        }
        declined = true;
    }
    const auto ended = Clock::now();
    // A Wine that failed at once with no window up has not started the game.
    const bool failedAtOnce = game.FailureAtStart().has_value();
    for (;;) {
        if (platform::TopLevelWindowExists(GameWindowTitle))
            awaited.windowSeen = true;
        else if (awaited.windowSeen || failedAtOnce || Clock::now() - ended >= WindowGrace)
            return awaited;
        // The process has ended already: the wait is only the pause between two looks.
        static_cast<void>(ui_.WaitAwhile(game, WindowLookInterval));
    }
}
