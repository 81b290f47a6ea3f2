/*
 * Marks the rows that show no save, and tests whether text can be stored, more loosely during an
 * edit.
 */
#include "core/SlotTable.h"

#include <algorithm>

#include "platform/Encoding.h"

SlotTable::SlotTable()
{
    for (int slot = 1; slot <= SlotCount; ++slot)
        MarkEmpty(slot);
}

// Replacing the whole row also clears the damaged flag and the kept file bytes.
void SlotTable::MarkEmpty(int slot)
{
    (*this)[slot] = SlotRow{EmptyMark, {}, {}};
}

void SlotTable::MarkDamaged(int slot)
{
    (*this)[slot] = SlotRow{DamagedMark, {}, {}};
    (*this)[slot].damaged = true;
}

bool SlotTable::AnyOccupied() const
{
    return std::any_of(rows_.begin(), rows_.end(), [](const SlotRow& row) { return row.Occupied(); });
}

TextRefusal CheckStorable(const std::string& text)
{
    // Code page 932 includes CR and LF, so the conversion below would not refuse them.
    if (text.find_first_of("\r\n") != std::string::npos)
        return TextRefusal::LineBreak;
    if (!platform::Cp932FromUtf8(text))
        return TextRefusal::NotInCodePage932;
    return TextRefusal::None;
}

bool EditAllowed(const std::string& text)
{
    static const std::string replacement = "\xEF\xBF\xBD";  // U+FFFD
    std::string typed = text;
    // The search resumes at the same position because erasing moves the following text there.
    for (auto at = typed.find(replacement); at != std::string::npos; at = typed.find(replacement, at))
        typed.erase(at, replacement.size());
    return CheckStorable(typed) == TextRefusal::None;
}
