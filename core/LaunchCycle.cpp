#include "core/ErrorReason.h"
#include "core/LaunchRecord.h"
#include "core/Messages.h"
#include "core/SlotKeeper.h"
#include "core/Startup.h"
#include "core/UserInterface.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/TopLevelWindows.h"

void SlotKeeper::Launch(int row)
{
    if (row < 1 || row > SlotCount || busy_)
        return;
    BusyScope busy(*this);
    // A game started by hand since the program started would lose its progress, and the
    // slot its save, to the save put in place under it.
    if (platform::TopLevelWindowExists(GameWindowTitle)) {
        ui_.ShowError(messages::QuitGameFirst);
        return;
    }
    // The copy back would copy the save onto itself and then delete the only copy.
    if (const int slot = SlotThatIsTheGameFolder()) {
        ui_.ShowError(messages::GameFolderIsASlot(slot));
        return;
    }
    if (table_[row].damaged) {
        ui_.ShowError(messages::DamagedSlot(row));
        return;
    }
    // Without the game nothing may reach its folder: the save put in place would stay there.
    if (const std::string gameExe = places_.GameExe(); !platform::FileExists(gameExe)) {
        const auto missing = platform::FoundError(platform::Action::Start, gameExe, platform::ErrorCode::NotFound);
        ui_.ShowError(messages::WithReason(messages::GameDidNotStart, ErrorReason(missing)));
        return;
    }
    if (!RescueGameSave(row))
        return;

    // From here on every save the game folder held is also in a slot.
    const std::string gameSave = places_.GameSaveFile();
    const std::string slotSave = places_.SlotFile(row);
    platform::Error error;
    if (platform::FileExists(slotSave)) {
        if (!platform::CopyFileReplacing(slotSave, gameSave, &error)) {
            ui_.ShowError(messages::WithReason(messages::PutInPlaceFailed(row), ErrorReason(error)));
            return;
        }
    } else if (!platform::RemoveFile(gameSave, &error)) {
        ui_.ShowError(messages::WithReason(messages::ClearGameSaveFailed, ErrorReason(error)));
        return;
    }

    // Should this run end before the game does, the next start-up knows where its save
    // belongs. Without the record the launch goes on as it always did.
    const std::string record = places_.LaunchRecordFile();
    const auto placed = DescribeGameSave(row, gameSave);
    if (placed)
        static_cast<void>(WriteLaunchRecord(record, *placed, nullptr));

    LaunchGame();
    // A save left in the game folder keeps its record: the next start-up offers it to the slot.
    // A record that stays behind is dealt with silently at the next start: the save it
    // describes is in its slot.
    if (BringSaveBack(row, placed))
        static_cast<void>(platform::RemoveFile(record, nullptr));
}

static const char* WineTroubleText(platform::StartTrouble trouble)
{
    switch (trouble) {
    case platform::StartTrouble::NoWine: return messages::NoWine;
    case platform::StartTrouble::No32BitWine: return messages::No32BitWine;
    case platform::StartTrouble::WineFailed: return messages::WineFailed;
    case platform::StartTrouble::None: break;
    }
    return "";
}

void SlotKeeper::LaunchGame()
{
    platform::Error error;
    auto trouble = platform::StartTrouble::None;
    gameCrashed_ = false;
    const std::string gameSave = places_.GameSaveFile();
    const auto saveBefore = platform::LastWriteStamp(gameSave);
    const auto game = platform::StartProgram(places_.GameExe(), &error, &trouble);
    if (!game) {
        const std::string reason = trouble == platform::StartTrouble::None ? ErrorReason(error) : WineTroubleText(trouble);
        ui_.ShowError(messages::WithReason(messages::GameDidNotStart, reason));
        return;
    }
    ui_.WaitForExit(*game);
    gameCrashed_ = game->EndedByCrash();
    // Wine that gave up at once wrote no save: the user learns why instead of seeing nothing.
    trouble = game->TroubleAtStart();
    if (trouble != platform::StartTrouble::None && platform::LastWriteStamp(gameSave) == saveBefore)
        ui_.ShowError(messages::WithReason(messages::GameDidNotStart, WineTroubleText(trouble)));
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
    const SlotHistory history = HistoryOf(row);
    SlotHistory::Kept kept;
    platform::Error error;
    // The game folder holds the only copy of the progress: on a failure it stays there.
    if (replacesASave && !history.Keep(slotSave, Leaving(row, LeaveReason::GameEnded), &kept, &error)) {
        ui_.ShowError(messages::WithReason(messages::BringBackFailed(row), ErrorReason(error)));
        return false;
    }
    // On one file system the save moves into the slot: nothing to copy, and no second copy
    // on the disk. Elsewhere it is copied, and removed once the copy is safe.
    if (!platform::MoveFileReplacing(gameSave, slotSave)) {
        if (!platform::CopyFileReplacing(gameSave, slotSave, &error)) {
            history.Unkeep(kept);
            ui_.ShowError(messages::WithReason(messages::BringBackFailed(row), ErrorReason(error)));
            return false;
        }
        // A copy left behind holds the same bytes as the slot, so the next start leaves it be.
        static_cast<void>(platform::RemoveFile(gameSave, nullptr));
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
