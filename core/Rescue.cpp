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
    int freeSlot = 0;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const SlotRow& row = table_[slot];
        // Two saves made within the same minute show the same time: only the same bytes
        // prove that the slot holds this save.
        if (row.saveTime == gameTime && platform::SameContent(gameSave, places_.SlotFile(slot)))
            return true;
        if (!row.Occupied() && slot != LaunchSlot && freeSlot == 0)
            freeSlot = slot;
    }
    if (freeSlot == 0) {
        ui_.ShowPlain(messages::NoFreeSlot);
        return false;
    }

    platform::Error error;
    if (!platform::CopyFileReplacing(gameSave, places_.SlotFile(freeSlot), &error)) {
        ui_.ShowError(messages::WithReason(messages::RescueFailed(freeSlot), ErrorReason(error)));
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
