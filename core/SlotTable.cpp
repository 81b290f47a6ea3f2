/*
 * Answers whether any slot is occupied and whether a text can be stored, finished or still being
 * typed.
 */
#include "core/SlotTable.h"

#include <algorithm>

#include "platform/Encoding.h"

bool SlotTable::AnyOccupied() const
{
    return std::any_of(slots_.begin(), slots_.end(), [](const Slot& slot) { return slot.Occupied() != nullptr; });
}

TextRefusal CheckStorable(const std::string& text)
{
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
    // The search resumes at the same index because erasing shifts the rest down: of two adjacent
    // marks at 0, the second is also found at 0.
    for (auto at = typed.find(replacement); at != std::string::npos; at = typed.find(replacement, at))
        typed.erase(at, replacement.size());
    return CheckStorable(typed) == TextRefusal::None;
}
