#pragma once

#include <string>

#include "core/SlotTable.h"
#include "platform/Locale.h"

// The mark that the name column shows for a free slot, and for a slot that cannot hold a
// save. Made where a slot is shown; never stored.
inline constexpr const char* EmptyMark = "（空き）";
inline constexpr const char* DamagedMark = "（破損）";

// A slot as the main window's grid shows it: its name (or mark), save time and comment.
struct SlotRow {
    std::string name;
    std::string saveTime;  // empty exactly when the slot holds no save
    std::string comment;
    friend bool operator==(const SlotRow&, const SlotRow&) = default;
};

[[nodiscard]] SlotRow RowOf(const Slot& slot, const platform::ShortTimeFormat& timeFormat);
