#include "core/LaunchRecord.h"
#include "core/Messages.h"
#include "core/SlotKeeper.h"
#include "core/UserInterface.h"
#include "platform/Files.h"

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
        BringSaveBack(record->slot);
    platform::RemoveFile(recordFile, nullptr);
}
