#include "core/InterruptedLaunch.h"

#include "core/LaunchRecord.h"
#include "core/Messages.h"
#include "core/SlotOnDisk.h"
#include "core/UserInterface.h"
#include "core/WayBack.h"
#include "platform/Files.h"

// The record is asked about once and then removed, whatever the answer: a save that is not
// taken into its slot here is still in the game folder, where the rescue finds it next.
// A record that cannot be read tells nothing reliable and is removed unasked.
void InterruptedLaunch::Finish()
{
    const std::string recordFile = run_.places.LaunchRecordFile();
    if (!platform::FileExists(recordFile))
        return;
    const auto record = ReadLaunchRecord(recordFile);
    const std::string gameSave = run_.places.GameSaveFile();
    // The game did not save since, or its save already reached the slot (the run ended
    // between the way back and the record's removal): nothing to ask.
    // A damaged slot gets no question: its save is rescued like any save no slot holds.
    const bool pending = record && !DamagedNow(run_.table, run_.places, record->slot) &&
                         platform::FileExists(gameSave) && !StillAsPlaced(*record, gameSave) &&
                         !platform::SameContent(gameSave, run_.places.SlotFile(record->slot));
    if (pending && ui_.Confirm(messages::InterruptedLaunchQuestion(record->slot)))
        // A save that cannot be brought back stays in the game folder, where the rescue finds it.
        wayBack_.Run(record->slot, std::nullopt, false);
    // A record that stays is asked about again at the next start.
    platform::IgnoreFailure(platform::RemoveFile(recordFile), "asked about again at the next start");
}
