/*
 * Carries out delete, copy and paste on the run's shared table, clipboard and save files. Delete
 * and Paste follow one order: check the slot, let the mover change the files and keep the leaving
 * save, trim the history, and only then update the table, tell the interface and sync. Copy notes
 * just the slot's number, name and comment, so Paste takes whatever save that slot holds at the
 * time of pasting.
 */
#include "core/SlotCommands.h"

#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/SaveMover.h"
#include "core/SlotOnDisk.h"
#include "core/SyncRun.h"
#include "core/UserInterface.h"
#include "platform/Files.h"

namespace {

// A failure is shown with its reason; a save the user chose to keep ends the command
// without a word.
CommandOutcome Reported(UserInterface& ui, const std::string& failure, const MoveResult& result)
{
    if (!result) {
        ui.ShowError(messages::WithReason(failure, ErrorReason(result.error())));
        return CommandOutcome::Failed;
    }
    return *result == Moved::Done ? CommandOutcome::Done : CommandOutcome::Declined;
}

}  // namespace

CommandOutcome SlotCommands::Delete(int slot)
{
    // Holds comes first because the slot number indexes the table further down.
    if (!SlotTable::Holds(slot) || run_.busy)
        return CommandOutcome::Refused;
    if (DamagedNow(run_.table, run_.places, slot)) {
        ui_.SlotsChanged();
        ui_.ShowError(messages::DamagedSlot(slot));
        return CommandOutcome::Refused;
    }
    const std::string slotSave = run_.places.SlotFile(slot);
    if (!platform::FileExists(slotSave))
        return CommandOutcome::NothingToDo;
    if (!ui_.Confirm(messages::DeleteSlotQuestion(slot)))
        return CommandOutcome::Declined;

    // The game folder's save goes too when it is this very save; another save with the slot's
    // stamp stays for the rescue.
    const bool gameHoldsIt = GameFolderHoldsSlotSave(run_.places, slot);

    const MoveResult removed = mover_.RemoveSlotSave(slot, LeavingFrom(run_.table[slot], LeaveReason::Deleted));
    // Returning here leaves the table, the clipboard and the game folder's save as they were.
    if (!MovedAsAsked(removed))
        return Reported(ui_, messages::DeleteFailed(slot), removed);
    run_.KeepHistoryWithinLimits(slot);
    // The same bytes are in the history already; a copy that stays is rescued at the next start.
    if (gameHoldsIt)
        platform::IgnoreFailure(platform::RemoveFile(run_.places.GameSaveFile()), "rescued at the next start");

    run_.table[slot] = Slot();
    // The clipboard holds no save of its own; left set, it could later paste another save from
    // this slot under the deleted one's name.
    if (run_.clipboard && run_.clipboard->slot == slot)
        run_.clipboard.reset();
    ui_.SlotsChanged();
    sync_.Run(SyncOccasion::SlotsChanged);
    return CommandOutcome::Done;
}

CommandOutcome SlotCommands::Copy(int slot)
{
    const OccupiedSlot* occupied = SlotTable::Holds(slot) ? run_.table[slot].Occupied() : nullptr;
    // A failed copy also drops the earlier one, so that a following paste cannot bring in a slot
    // the user did not mean.
    if (!occupied || !platform::FileExists(run_.places.SlotFile(slot))) {
        run_.clipboard.reset();
        return CommandOutcome::NothingToDo;
    }
    run_.clipboard = CopiedSlot{slot, occupied->name, occupied->comment};
    return CommandOutcome::Done;
}

CommandOutcome SlotCommands::Paste(int slot)
{
    if (!SlotTable::Holds(slot) || run_.busy)
        return CommandOutcome::Refused;
    if (!run_.clipboard || run_.clipboard->slot == slot)
        return CommandOutcome::NothingToDo;
    const CopiedSlot copied = *run_.clipboard;
    // The copied slot may have lost its save since Copy.
    if (!platform::FileExists(run_.places.SlotFile(copied.slot)))
        return CommandOutcome::NothingToDo;
    const bool targetDamaged = DamagedNow(run_.table, run_.places, slot);
    // When both slots are damaged, the message names the target.
    if (targetDamaged || DamagedNow(run_.table, run_.places, copied.slot)) {
        ui_.SlotsChanged();
        ui_.ShowError(messages::DamagedSlot(targetDamaged ? slot : copied.slot));
        return CommandOutcome::Refused;
    }

    // LeavingFrom needs the target's old entry, so the table must not be overwritten before this
    // call.
    const MoveResult pasted = mover_.ReplaceSlotSave(run_.places.SlotFile(copied.slot), slot,
                                                     LeavingFrom(run_.table[slot], LeaveReason::Pasted));
    if (!MovedAsAsked(pasted))
        return Reported(ui_, messages::PasteFailed(copied.slot, slot), pasted);
    run_.KeepHistoryWithinLimits(slot);
    // The clipboard stays set, so slot 2 copied once can be pasted into 3 and then into 5.
    run_.table[slot] = SlotHolding(run_.places, slot, copied.name, copied.comment);
    ui_.SlotsChanged();
    sync_.Run(SyncOccasion::SlotsChanged);
    return CommandOutcome::Done;
}
