#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/SaveTime.h"
#include "core/SlotKeeper.h"
#include "core/UserInterface.h"
#include "platform/Files.h"

std::vector<SlotVersion> SlotKeeper::History(int row) const
{
    std::vector<SlotVersion> shown;
    if (row < 1 || row > SlotCount || table_[row].damaged)
        return shown;
    for (const SlotHistory::Version& version : HistoryOf(row).Versions()) {
        SlotVersion line;
        line.id = version.id;
        line.saveTime = SaveTimeText(version.file);
        if (const auto leftAt = version.leftAt ? platform::LocalTimeAt(*version.leftAt) : std::nullopt)
            line.leftAt = FormatSaveTime(*leftAt, timeFormat_);
        line.reason = version.reason;
        line.name = TextFromStoredBytes(version.name).text;
        line.comment = TextFromStoredBytes(version.comment).text;
        line.size = version.size;
        line.kept = version.kept;
        shown.push_back(std::move(line));
    }
    return shown;
}

// While the game runs its slot's save is out in the game folder; while a set is copied the
// slots are the copy's.
bool SlotKeeper::CanRestore(int row) const
{
    return row >= 1 && row <= SlotCount && !busy_ && !table_[row].damaged;
}

// The save in the slot stays in the history as a version of its own, so a restore is undone
// the same way. An empty slot takes the version as it is.
bool SlotKeeper::RestoreVersion(int row, const std::string& id)
{
    if (!CanRestore(row))
        return false;
    const SlotHistory history = HistoryOf(row);
    const auto version = history.Find(id);
    if (!version || !ui_.Confirm(messages::RestoreQuestion(row, SaveTimeText(version->file))))
        return false;

    const std::string slotSave = places_.SlotFile(row);
    SlotHistory::Kept kept;
    platform::Error error;
    if (platform::FileExists(slotSave) &&
        !history.Keep(slotSave, Leaving(row, LeaveReason::Restored), &kept, &error)) {
        ui_.ShowError(messages::WithReason(messages::RestoreFailed(row), ErrorReason(error)));
        return false;
    }
    if (!history.MoveOut(id, slotSave, &error)) {
        history.Unkeep(kept);
        ui_.ShowError(messages::WithReason(messages::RestoreFailed(row), ErrorReason(error)));
        return false;
    }
    KeepHistoryWithinLimits(row);

    SlotRow& slot = table_[row];
    slot.SetName(TextFromStoredBytes(version->name));
    slot.SetComment(TextFromStoredBytes(version->comment));
    slot.saveTime = SaveTimeText(slotSave);
    exportEnabled_ = true;
    // The copied save has left this slot.
    if (clipboard_.slot == row)
        clipboard_.slot = 0;
    StoreTexts();
    ui_.SlotsChanged();
    return true;
}

bool SlotKeeper::SetVersionKept(int row, const std::string& id, bool kept)
{
    if (row < 1 || row > SlotCount || table_[row].damaged)
        return false;
    platform::Error error;
    if (HistoryOf(row).SetKept(id, kept, &error))
        return true;
    ui_.ShowError(messages::WithReason(messages::HistoryWriteFailed(row), ErrorReason(error)));
    return false;
}
