#include <chrono>

#include "core/ErrorReason.h"
#include "core/LaunchRecord.h"
#include "core/Messages.h"
#include "core/SlotKeeper.h"
#include "core/Startup.h"
#include "core/UserInterface.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/TopLevelWindows.h"

// How often the game's window is looked for while a command that starts the game runs and
// after it ended, and how long the window may take to appear after its end.
static constexpr int WindowLookInterval = 500;
static constexpr auto WindowGrace = std::chrono::seconds(10);

bool SlotKeeper::Launch(int row)
{
    if (row < 1 || row > SlotCount || busy_)
        return false;
    BusyScope busy(*this);
    // A game started by hand since the program started would lose its progress, and the
    // slot its save, to the save put in place under it.
    if (platform::TopLevelWindowExists(GameWindowTitle)) {
        ui_.ShowError(messages::QuitGameFirst);
        return false;
    }
    // The copy back would copy the save onto itself and then delete the only copy.
    if (const int slot = SlotThatIsTheGameFolder()) {
        ui_.ShowError(messages::GameFolderIsASlot(slot));
        return false;
    }
    if (table_[row].damaged) {
        ui_.ShowError(messages::DamagedSlot(row));
        return false;
    }
    // Without the game nothing may reach its folder: the save put in place would stay there.
    if (const std::string gameExe = places_.GameExe(); !platform::FileExists(gameExe)) {
        const auto missing = platform::FoundError(platform::Action::Start, gameExe, platform::ErrorCode::NotFound);
        ui_.ShowError(messages::WithReason(messages::GameDidNotStart, ErrorReason(missing)));
        return false;
    }
    // A launcher's command that cannot start would find the save put in place for nothing.
    if (!launchCommand_.empty()) {
        if (const auto found = platform::FindCommand(launchCommand_[0]); !found) {
            ui_.ShowError(
                messages::WithReason(messages::CommandDidNotStart(launchCommand_[0]), ErrorReason(found.error())));
            return false;
        }
    }
    if (!RescueGameSave(row))
        return false;

    // From here on every save the game folder held is also in a slot.
    const std::string gameSave = places_.GameSaveFile();
    const std::string slotSave = places_.SlotFile(row);
    if (platform::FileExists(slotSave)) {
        if (const auto copied = platform::CopyFileReplacing(slotSave, gameSave); !copied) {
            ui_.ShowError(messages::WithReason(messages::PutInPlaceFailed(row), ErrorReason(copied.error())));
            return false;
        }
    } else if (const auto removed = platform::RemoveFile(gameSave); !removed) {
        ui_.ShowError(messages::WithReason(messages::ClearGameSaveFailed, ErrorReason(removed.error())));
        return false;
    }

    // Should this run end before the game does, the next start-up knows where its save
    // belongs. Without the record the launch goes on as it always did.
    const std::string record = places_.LaunchRecordFile();
    const auto placed = DescribeGameSave(row, gameSave);
    if (placed)
        static_cast<void>(WriteLaunchRecord(record, *placed, nullptr));

    const bool ran = LaunchGame();
    // A save left in the game folder keeps its record: the next start-up offers it to the slot.
    // A record that stays behind is dealt with silently at the next start: the save it
    // describes is in its slot.
    if (BringSaveBack(row, placed))
        platform::IgnoreFailure(platform::RemoveFile(record), "dealt with at the next start");
    return ran;
}

bool SlotKeeper::LaunchGame()
{
    gameCrashed_ = false;
    const std::string gameSave = places_.GameSaveFile();
    const auto saveBefore = platform::LastWriteStamp(gameSave);
    const auto started = launchCommand_.empty() ? platform::StartProgram(places_.winePrefix, places_.GameExe())
                                                : platform::StartCommand(launchCommand_);
    if (!started) {
        const std::string failure =
            launchCommand_.empty() ? messages::GameDidNotStart : messages::CommandDidNotStart(launchCommand_[0]);
        ui_.ShowError(messages::WithReason(failure, ErrorReason(started.error())));
        return false;
    }
    platform::ChildProcess& game = **started;
    const bool windowSeen = AwaitEndOfGame(game);
    gameCrashed_ = game.EndedByCrash();
    // Wine that gave up at once wrote no save: the user learns why instead of seeing nothing.
    // A game whose window was up did start, whatever became of the Wine that started it.
    const auto failedStart = game.FailureAtStart();
    if (!windowSeen && failedStart && platform::LastWriteStamp(gameSave) == saveBefore)
        ui_.ShowError(messages::WithReason(messages::GameDidNotStart, ErrorReason(*failedStart)));
    return true;
}

// The game itself ends with its process. What starts it (Wine, Proton, a launcher's command)
// may end before the game does, or after it, or start it and end at once: the game then ends
// when its window has gone, given some time to appear first. Without a display no window can
// be seen, and the process's end is the game's.
bool SlotKeeper::AwaitEndOfGame(platform::ChildProcess& game)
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
    const bool failedAtOnce = game.FailureAtStart().has_value();
    for (;;) {
        if (platform::TopLevelWindowExists(GameWindowTitle))
            seen = true;
        else if (seen || failedAtOnce || std::chrono::steady_clock::now() - ended >= WindowGrace)
            return seen;
        static_cast<void>(ui_.WaitAwhile(game, WindowLookInterval));
    }
}

// Without a save in the game folder the player did not save: the slot keeps what it had.
// The slot's save that the game's replaces stays in the slot's history, unless the game's
// save is still the one the launch put in place.
bool SlotKeeper::BringSaveBack(int row, const std::optional<LaunchRecord>& placed)
{
    const std::string gameSave = places_.GameSaveFile();
    const std::string slotSave = places_.SlotFile(row);
    if (!platform::FileExists(gameSave))
        return true;

    const bool replacesASave =
        platform::FileExists(slotSave) && (!placed || placed->newGame || !StillAsPlaced(*placed, gameSave));
    // On one file system the save moves into the slot: nothing to copy, and no second copy
    // on the disk. A copy left behind in the game folder holds the slot's bytes, so the next
    // start leaves it be.
    const LeavingSave leaving = Leaving(row, LeaveReason::GameEnded);
    if (const MoveResult moved = mover_.MoveIntoSlot(gameSave, row, replacesASave ? &leaving : nullptr);
        !moved.Succeeded()) {
        // The game folder holds the only copy of the progress: it stays there.
        ui_.ShowError(messages::WithReason(messages::BringBackFailed(row), ErrorReason(moved.error)));
        return false;
    }
    KeepHistoryWithinLimits(row);

    SlotRow& slot = table_[row];
    if (slot.name == EmptyMark)
        slot.name.clear();
    slot.saveTime = SaveTimeText(slotSave);
    exportEnabled_ = true;
    ui_.SlotsChanged();
    // A save that looks like lost progress: the player learns where the one before it is.
    if (replacesASave && platform::FileSize(slotSave) == std::uint64_t{0})
        ui_.ShowPlain(messages::GameSaveWasEmpty(row));
    else if (replacesASave && gameCrashed_)
        ui_.ShowPlain(messages::GameCrashed(row));
    return true;
}
