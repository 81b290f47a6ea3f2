#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/SlotKeeper.h"
#include "core/UserInterface.h"
#include "platform/Files.h"

void SlotKeeper::ShowMoveFailure(const std::string& failure, const MoveResult& result)
{
    if (result.outcome == MoveResult::Outcome::Failed)
        ui_.ShowError(messages::WithReason(failure, ErrorReason(result.error)));
}

void SlotKeeper::DeleteSlot(int row)
{
    if (row < 1 || row > SlotCount || busy_)
        return;
    if (table_[row].damaged) {
        ui_.ShowError(messages::DamagedSlot(row));
        return;
    }
    const std::string slotSave = places_.SlotFile(row);
    if (!platform::FileExists(slotSave) || !ui_.Confirm(messages::DeleteSlotQuestion(row)))
        return;

    // The game folder's save goes too when it is this very save.
    const std::string gameSave = places_.GameSaveFile();
    const auto slotStamp = platform::LastWriteStamp(slotSave);
    const bool gameHoldsIt = platform::FileExists(gameSave) && slotStamp &&
                             platform::LastWriteStamp(gameSave) == slotStamp;

    if (const MoveResult removed = mover_.RemoveSlotSave(row, Leaving(row, LeaveReason::Deleted));
        !removed.Succeeded()) {
        ShowMoveFailure(messages::DeleteFailed(row), removed);
        return;
    }
    KeepHistoryWithinLimits(row);
    // The same bytes are in the history already; a copy that stays is rescued at the next start.
    if (gameHoldsIt)
        platform::IgnoreFailure(platform::RemoveFile(gameSave), "rescued at the next start");

    table_.MarkEmpty(row);
    if (clipboard_.slot == row)
        clipboard_.slot = 0;
    exportEnabled_ = table_.AnyOccupied();
    ui_.SlotsChanged();
}

void SlotKeeper::CopySlot(int row)
{
    if (row < 1 || row > SlotCount || table_[row].damaged || !platform::FileExists(places_.SlotFile(row))) {
        clipboard_.slot = 0;
        return;
    }
    clipboard_ = SlotClipboard{row, table_[row]};
}

// Pastes the texts as they were when copied, into as many slots as the user likes.
void SlotKeeper::PasteSlot(int row)
{
    const int source = clipboard_.slot;
    if (row < 1 || row > SlotCount || busy_ || source == 0 || source == row ||
        !platform::FileExists(places_.SlotFile(source)))
        return;
    if (table_[row].damaged || table_[source].damaged) {
        ui_.ShowError(messages::DamagedSlot(table_[row].damaged ? row : source));
        return;
    }

    if (const MoveResult pasted =
            mover_.ReplaceSlotSave(places_.SlotFile(source), row, Leaving(row, LeaveReason::Pasted));
        !pasted.Succeeded()) {
        ShowMoveFailure(messages::PasteFailed(source, row), pasted);
        return;
    }
    KeepHistoryWithinLimits(row);
    table_[row] = clipboard_.row;
    ui_.SlotsChanged();
}
