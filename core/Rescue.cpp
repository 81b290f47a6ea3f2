#include <vector>

#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/SlotKeeper.h"
#include "core/UserInterface.h"
#include "platform/Files.h"

bool SlotKeeper::SaveLastFile(int LaunchSlot)
{
    const std::string gameSave = places_.GameSaveFile();
    if (!platform::FileExists(gameSave))
        return true;

    const std::string gameTime = SaveTimeText(gameSave);
    std::vector<int> freeSlots;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const SlotRow& row = table_[slot];
        // Two saves made within the same minute show the same time: only the same bytes
        // prove that the slot holds this save.
        if (row.saveTime == gameTime && platform::SameContent(gameSave, places_.SlotFile(slot)))
            return true;
        if (row.Free() && slot != LaunchSlot)
            freeSlots.push_back(slot);
    }
    if (freeSlots.empty()) {
        ui_.ShowPlain(messages::NoFreeSlot);
        return false;
    }

    // A free slot that cannot take the save gives way to the next one; when none can, the
    // first one's failure is shown.
    int freeSlot = 0;
    platform::Error firstError;
    for (const int slot : freeSlots) {
        platform::Error error;
        if (platform::CopyFileReplacing(gameSave, places_.SlotFile(slot), &error)) {
            freeSlot = slot;
            break;
        }
        if (slot == freeSlots.front())
            firstError = error;
    }
    if (freeSlot == 0) {
        ui_.ShowError(messages::WithReason(messages::RescueFailed(freeSlots.front()), ErrorReason(firstError)));
        return false;
    }
    SlotRow& row = table_[freeSlot];
    row.SetName({});
    row.saveTime = SaveTimeText(places_.SlotFile(freeSlot));
    exportEnabled_ = true;
    ui_.SlotsChanged();

    std::string message = messages::RescuedInto(freeSlot);
    if (LaunchSlot != -1)
        message += "\n" + messages::GameStartsWith(LaunchSlot);
    ui_.ShowPlain(message);
    return true;
}
