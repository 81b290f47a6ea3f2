#include "core/GameRun.h"

#include <chrono>

#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/UserInterface.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/TopLevelWindows.h"
#include "platform/WinePrefix.h"

namespace {

// How often the game's window is looked for while a command that starts the game runs and
// after it ended, and how long the window may take to appear after its end.
constexpr int WindowLookInterval = 500;
constexpr auto WindowGrace = std::chrono::seconds(10);

std::string WineTroubleText(platform::StartTrouble trouble)
{
    switch (trouble) {
    case platform::StartTrouble::NoWine: return messages::NoWine;
    case platform::StartTrouble::No32BitWine: return messages::No32BitWine;
    case platform::StartTrouble::WineFailed: return messages::WineFailed;
    case platform::StartTrouble::NoProton: return messages::NoProton(platform::WinePrefixInUse());
    case platform::StartTrouble::None: break;
    }
    return "";
}

}  // namespace

GameEnd GameRun::Play()
{
    platform::Error error;
    auto trouble = platform::StartTrouble::None;
    const std::vector<std::string>& command = run_.launchCommand;
    const std::string gameSave = run_.places.GameSaveFile();
    const auto saveBefore = platform::LastWriteStamp(gameSave);
    const auto game = command.empty() ? platform::StartProgram(run_.places.GameExe(), &error, &trouble)
                                      : platform::StartCommand(command, &error);
    if (!game) {
        const std::string reason = trouble == platform::StartTrouble::None ? ErrorReason(error) : WineTroubleText(trouble);
        const std::string failure = command.empty() ? messages::GameDidNotStart : messages::CommandDidNotStart(command[0]);
        ui_.ShowError(messages::WithReason(failure, reason));
        return GameEnd::NotStarted;
    }
    const bool windowSeen = AwaitEndOfGame(*game);
    const bool crashed = game->EndedByCrash();
    // Wine that gave up at once wrote no save: the user learns why instead of seeing nothing.
    // A game whose window was up did start, whatever became of the Wine that started it.
    trouble = game->TroubleAtStart();
    if (!windowSeen && trouble != platform::StartTrouble::None && platform::LastWriteStamp(gameSave) == saveBefore)
        ui_.ShowError(messages::WithReason(messages::GameDidNotStart, WineTroubleText(trouble)));
    return crashed ? GameEnd::Crashed : GameEnd::Ended;
}

// The game itself ends with its process. What starts it (Wine, Proton, a launcher's command)
// may end before the game does, or after it, or start it and end at once: the game then ends
// when its window has gone, given some time to appear first. Without a display no window can
// be seen, and the process's end is the game's.
bool GameRun::AwaitEndOfGame(platform::ChildProcess& game)
{
    if (!game.StartsTheGame() || !platform::TopLevelWindowsCanBeSeen()) {
        ui_.WaitForExit(game);
        return false;
    }
    bool seen = false;
    while (!ui_.WaitAwhile(game, WindowLookInterval)) {
        if (platform::TopLevelWindowExists(GameWindowTitle)) {
            seen = true;
            ui_.WaitForExit(game);
            break;
        }
    }
    const auto ended = std::chrono::steady_clock::now();
    // A Wine that failed at once with no window up has not started the game.
    const bool failedAtOnce = game.TroubleAtStart() != platform::StartTrouble::None;
    for (;;) {
        if (platform::TopLevelWindowExists(GameWindowTitle))
            seen = true;
        else if (seen || failedAtOnce || std::chrono::steady_clock::now() - ended >= WindowGrace)
            return seen;
        static_cast<void>(ui_.WaitAwhile(game, WindowLookInterval));
    }
}
