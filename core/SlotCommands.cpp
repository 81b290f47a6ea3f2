#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/SlotKeeper.h"
#include "core/UserInterface.h"
#include "platform/Files.h"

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

    platform::Error error;
    declined_ = false;
    if (!PutAside(slotSave, &error)) {
        if (!declined_)
            ui_.ShowError(messages::WithReason(messages::DeleteFailed(row), ErrorReason(error)));
        return;
    }
    // The same bytes are in the trash already.
    if (gameHoldsIt)
        platform::RemoveFile(gameSave, nullptr);

    table_.MarkEmpty(row);
    if (clipboard_.CopiedSlot == row)
        clipboard_.CopiedSlot = 0;
    exportEnabled_ = table_.AnyOccupied();
    ui_.SlotsChanged();
}

void SlotKeeper::CopySlot(int row)
{
    if (row < 1 || row > SlotCount || table_[row].damaged || !platform::FileExists(places_.SlotFile(row))) {
        clipboard_.CopiedSlot = 0;
        return;
    }
    const SlotRow& slot = table_[row];
    clipboard_ = SlotClipboard{row, slot.name, slot.saveTime, slot.comment, slot.nameAsRead, slot.commentAsRead};
}

// Pastes the texts as they were when copied, into as many slots as the user likes.
void SlotKeeper::PasteSlot(int row)
{
    const int source = clipboard_.CopiedSlot;
    if (row < 1 || row > SlotCount || busy_ || source == 0 || source == row ||
        !platform::FileExists(places_.SlotFile(source)))
        return;
    if (table_[row].damaged || table_[source].damaged) {
        ui_.ShowError(messages::DamagedSlot(table_[row].damaged ? row : source));
        return;
    }

    platform::Error error;
    declined_ = false;
    if (!ReplaceSave(places_.SlotFile(source), places_.SlotFile(row), &error)) {
        if (!declined_)
            ui_.ShowError(messages::WithReason(messages::PasteFailed(source, row), ErrorReason(error)));
        return;
    }
    table_[row] = SlotRow{clipboard_.CopiedName, clipboard_.CopiedTime, clipboard_.CopiedComment,
                          clipboard_.CopiedNameAsRead, clipboard_.CopiedCommentAsRead};
    ui_.SlotsChanged();
}
