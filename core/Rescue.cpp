#include "core/Rescue.h"

#include <vector>

#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/SlotOnDisk.h"
#include "core/UserInterface.h"
#include "platform/Files.h"

namespace {

// Two saves made within the same minute show the same save time.
bool SameMinute(const platform::LocalTime& a, const platform::LocalTime& b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute;
}

}  // namespace

RescueOutcome Rescue::Run(std::optional<int> launchSlot)
{
    using What = RescueOutcome::What;
    const std::string gameSave = run_.places.GameSaveFile();
    const auto found = SaveAt(gameSave);
    if (!found)
        return {What::NoGameSave};

    std::vector<int> freeSlots;
    for (int number = 1; number <= SlotCount; ++number) {
        const Slot& slot = run_.table[number];
        // Only the same bytes prove that the slot holds this save, not the same save time.
        if (const OccupiedSlot* occupied = slot.Occupied();
            occupied && SameMinute(occupied->save.written, found->written) &&
            platform::SameContent(gameSave, occupied->save.file))
            return {What::AlreadyStored, number};
        if (slot.IsFree() && number != launchSlot)
            freeSlots.push_back(number);
    }
    if (freeSlots.empty()) {
        ui_.ShowPlain(messages::NoFreeSlot);
        return {What::NoFreeSlot};
    }

    // A free slot that cannot take the save gives way to the next one; when none can, the
    // first one's failure is shown.
    std::optional<platform::Error> firstFailure;
    for (const int number : freeSlots) {
        if (DamagedNow(run_.table, run_.places, number)) {
            ui_.SlotsChanged();
            continue;
        }
        if (const auto copied = platform::CopyFileReplacing(gameSave, run_.places.SlotFile(number)); !copied) {
            if (!firstFailure)
                firstFailure = copied.error();
            continue;
        }
        run_.table[number] = SlotHolding(run_.places, number, {}, {});
        ui_.SlotsChanged();
        std::string message = messages::RescuedInto(number);
        if (launchSlot)
            message += "\n" + messages::GameStartsWith(*launchSlot);
        ui_.ShowPlain(message);
        return {What::Rescued, number};
    }
    ui_.ShowError(messages::WithReason(messages::RescueFailed(freeSlots.front()),
                                       firstFailure ? ErrorReason(*firstFailure) : messages::DamagedSlot(freeSlots.front())));
    return {What::Failed};
}
