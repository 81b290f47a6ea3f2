#pragma once

#include <array>
#include <string>

#include "core/Places.h"

// The mark that the name column shows for a slot without a save. Never stored.
inline constexpr const char* EmptyMark = "（空き）";

struct SlotRow {
    std::string name;
    std::string saveTime;  // empty exactly when the slot is shown as empty
    std::string comment;

    bool Occupied() const { return !saveTime.empty(); }
    friend bool operator==(const SlotRow&, const SlotRow&) = default;
};

// The eight slots as the main window shows them, numbered 1 to 8.
class SlotTable {
public:
    SlotTable();

    SlotRow& operator[](int slot) { return rows_.at(slot - 1); }
    const SlotRow& operator[](int slot) const { return rows_.at(slot - 1); }

    void MarkEmpty(int slot);
    bool AnyOccupied() const;

private:
    std::array<SlotRow, SlotCount> rows_;
};

// The slot copied with Ctrl+C, with the texts it had at that moment. Slot 0: nothing copied.
struct SlotClipboard {
    int CopiedSlot = 0;
    std::string CopiedName;
    std::string CopiedTime;
    std::string CopiedComment;
};
