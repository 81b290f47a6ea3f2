/*
 * Turns a slot into grid text: stored texts and formatted time when occupied, otherwise just a
 * mark.
 */
#include "core/SlotRow.h"

#include "core/SaveTime.h"

SlotRow RowOf(const Slot& slot, const platform::ShortTimeFormat& timeFormat)
{
    if (const OccupiedSlot* occupied = slot.Occupied())
        return {occupied->name.text, FormatSaveTime(occupied->save.written, timeFormat), occupied->comment.text};
    return {slot.Damaged() ? DamagedMark : EmptyMark, {}, {}};
}
