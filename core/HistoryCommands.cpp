#include "core/HistoryCommands.h"

#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/SaveMover.h"
#include "core/SaveTime.h"
#include "core/SlotOnDisk.h"
#include "core/SyncRun.h"
#include "core/TextStore.h"
#include "core/UserInterface.h"
#include "platform/Files.h"

CommandOutcome HistoryCommands::MayShow(int slot)
{
    if (!SlotTable::Holds(slot))
        return CommandOutcome::Refused;
    if (DamagedNow(run_.table, run_.places, slot)) {
        ui_.SlotsChanged();
        ui_.ShowError(messages::DamagedSlot(slot));
        return CommandOutcome::Refused;
    }
    if (const auto sound = run_.HistoryOf(slot).Sound(); !sound) {
        ui_.ShowError(messages::WithReason(messages::HistoryDamaged(slot), ErrorReason(sound.error())));
        return CommandOutcome::Refused;
    }
    return CommandOutcome::Done;
}

std::vector<SlotVersion> HistoryCommands::Versions(int slot) const
{
    std::vector<SlotVersion> shown;
    if (!SlotTable::Holds(slot) || run_.table[slot].Damaged())
        return shown;
    for (const SlotHistory::Version& version : run_.HistoryOf(slot).Versions()) {
        SlotVersion line;
        line.id = version.id;
        line.saveTime = SaveTimeText(version.file, run_.timeFormat);
        if (const auto leftAt = version.leftAt ? platform::LocalTimeAt(*version.leftAt) : std::nullopt)
            line.leftAt = FormatSaveTime(*leftAt, run_.timeFormat);
        line.reason = version.reason;
        line.name = TextFromStoredBytes(version.name).text;
        line.comment = TextFromStoredBytes(version.comment).text;
        line.machine = version.machine;
        line.size = version.size;
        line.kept = version.kept;
        shown.push_back(std::move(line));
    }
    return shown;
}

// While the game runs its slot's save is out in the game folder; while a set is copied the
// slots are the copy's.
bool HistoryCommands::CanRestore(int slot) const
{
    return SlotTable::Holds(slot) && !run_.busy && !run_.table[slot].Damaged();
}

// The save in the slot stays in the history as a version of its own, so a restore is undone
// the same way. An empty slot takes the version as it is.
CommandOutcome HistoryCommands::Restore(int slot, const std::string& id)
{
    if (!CanRestore(slot))
        return CommandOutcome::Refused;
    if (DamagedNow(run_.table, run_.places, slot)) {
        ui_.SlotsChanged();
        ui_.ShowError(messages::DamagedSlot(slot));
        return CommandOutcome::Refused;
    }
    const SlotHistory history = run_.HistoryOf(slot);
    const auto version = history.Find(id);
    if (!version)
        return CommandOutcome::NothingToDo;
    if (!ui_.Confirm(messages::RestoreQuestion(slot, SaveTimeText(version->file, run_.timeFormat))))
        return CommandOutcome::Declined;

    const std::string slotSave = run_.places.SlotFile(slot);
    SlotHistory::Kept kept;
    if (platform::FileExists(slotSave)) {
        // A name or comment given since the newest version left is the slot's own: it stays in
        // the history with the bytes, even where they are that version's.
        auto keeping = history.Keep(slotSave, LeavingFrom(run_.table[slot], LeaveReason::Restored),
                                    SlotHistory::SameBytes::KeepDifferentTexts);
        if (!keeping) {
            ui_.ShowError(messages::WithReason(messages::RestoreFailed(slot), ErrorReason(keeping.error())));
            return CommandOutcome::Failed;
        }
        kept = std::move(*keeping);
    }
    if (const auto moved = history.MoveOut(id, slotSave); !moved) {
        history.Unkeep(kept);
        ui_.ShowError(messages::WithReason(messages::RestoreFailed(slot), ErrorReason(moved.error())));
        return CommandOutcome::Failed;
    }
    run_.KeepHistoryWithinLimits(slot);

    run_.table[slot] =
        SlotHolding(run_.places, slot, TextFromStoredBytes(version->name), TextFromStoredBytes(version->comment));
    // The copied save has left this slot.
    if (run_.clipboard && run_.clipboard->slot == slot)
        run_.clipboard.reset();
    texts_.StoreChanges();
    ui_.SlotsChanged();
    sync_.Run(SyncOccasion::SlotsChanged);
    return CommandOutcome::Done;
}

CommandOutcome HistoryCommands::SetKept(int slot, const std::string& id, bool kept)
{
    if (!SlotTable::Holds(slot) || run_.table[slot].Damaged())
        return CommandOutcome::Refused;
    if (const auto set = run_.HistoryOf(slot).SetKept(id, kept); !set) {
        ui_.ShowError(messages::WithReason(messages::HistoryWriteFailed(slot), ErrorReason(set.error())));
        return CommandOutcome::Failed;
    }
    return CommandOutcome::Done;
}
