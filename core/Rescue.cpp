#include <vector>

#include "core/ErrorReason.h"
#include "core/LaunchRecord.h"
#include "core/Messages.h"
#include "core/SlotKeeper.h"
#include "core/UserInterface.h"
#include "platform/Files.h"

// A save in the game folder that no slot holds is the player's latest progress (a game
// started by hand, or a copy back that failed): it goes to a free slot before anything
// can replace it.
bool SlotKeeper::RescueGameSave(int launchSlot)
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
        if (row.Free() && slot != launchSlot)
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
        const auto copied = platform::CopyFileReplacing(gameSave, places_.SlotFile(slot));
        if (copied) {
            freeSlot = slot;
            break;
        }
        if (slot == freeSlots.front())
            firstError = copied.error();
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
    if (launchSlot != -1)
        message += "\n" + messages::GameStartsWith(launchSlot);
    ui_.ShowPlain(message);
    return true;
}

// The record is asked about once and then removed, whatever the answer: a save that is not
// taken into its slot here is still in the game folder, where the rescue finds it next.
// A record that cannot be read tells nothing reliable and is removed unasked.
void SlotKeeper::FinishInterruptedLaunch()
{
    const std::string recordFile = places_.LaunchRecordFile();
    if (!platform::FileExists(recordFile))
        return;
    const auto record = ReadLaunchRecord(recordFile);
    const std::string gameSave = places_.GameSaveFile();
    // The game did not save since, or its save already reached the slot (the run ended
    // between the copy back and the record's removal): nothing to ask.
    const bool pending = record && platform::FileExists(gameSave) && !StillAsPlaced(*record, gameSave) &&
                         !platform::SameContent(gameSave, places_.SlotFile(record->slot));
    if (pending && ui_.Confirm(messages::InterruptedLaunchQuestion(record->slot)))
        // A save that cannot be brought back stays in the game folder, where the rescue finds it.
        static_cast<void>(BringSaveBack(record->slot, std::nullopt));
    // A record that stays is asked about again at the next start.
    platform::IgnoreFailure(platform::RemoveFile(recordFile), "asked about again");
}
