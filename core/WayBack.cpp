#include "core/WayBack.h"

#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/SaveMover.h"
#include "core/SlotOnDisk.h"
#include "core/UserInterface.h"
#include "platform/Files.h"

SaveBack WayBack::Run(int slot, const std::optional<LaunchRecord>& placed, bool crashed)
{
    const std::string gameSave = run_.places.GameSaveFile();
    const std::string slotSave = run_.places.SlotFile(slot);
    if (!platform::FileExists(gameSave))
        return SaveBack::NothingSaved;

    // A slot folder replaced by a link during the game would take the save elsewhere.
    if (DamagedNow(run_.table, run_.places, slot)) {
        ui_.SlotsChanged();
        ui_.ShowError(messages::WithReason(messages::BringBackFailed(slot), messages::DamagedSlot(slot)));
        return SaveBack::LeftInGameFolder;
    }
    const bool replacesASave =
        platform::FileExists(slotSave) && (!placed || placed->newGame || !StillAsPlaced(*placed, gameSave));
    // On one file system the save moves into the slot: nothing to copy, and no second copy
    // on the disk. A copy left behind in the game folder holds the slot's bytes, so the next
    // start leaves it be.
    const LeavingSave leaving = LeavingFrom(run_.table[slot], LeaveReason::GameEnded);
    if (const MoveResult moved = mover_.MoveIntoSlot(gameSave, slot, replacesASave ? &leaving : nullptr); !moved) {
        // The game folder holds the only copy of the progress: it stays there.
        ui_.ShowError(messages::WithReason(messages::BringBackFailed(slot), ErrorReason(moved.error())));
        return SaveBack::LeftInGameFolder;
    }
    run_.KeepHistoryWithinLimits(slot);

    // A new game's slot takes an empty name; a name the user gave stays.
    const OccupiedSlot* before = run_.table[slot].Occupied();
    run_.table[slot] = SlotHolding(run_.places, slot, before ? before->name : StoredText{},
                                   before ? before->comment : StoredText{});
    ui_.SlotsChanged();
    // A save that looks like lost progress: the player learns where the one before it is.
    if (replacesASave && platform::FileSize(slotSave) == std::uint64_t{0})
        ui_.ShowPlain(messages::GameSaveWasEmpty(slot));
    else if (replacesASave && crashed)
        ui_.ShowPlain(run_.launchCommand.empty() ? messages::GameCrashed(slot)
                                                 : messages::CommandCrashed(run_.launchCommand[0], slot));
    return SaveBack::IntoSlot;
}
