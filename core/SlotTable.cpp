#include "core/SlotTable.h"

#include <algorithm>

SlotTable::SlotTable()
{
    for (int slot = 1; slot <= SlotCount; ++slot)
        MarkEmpty(slot);
}

void SlotTable::MarkEmpty(int slot)
{
    (*this)[slot] = SlotRow{EmptyMark, {}, {}};
}

bool SlotTable::AnyOccupied() const
{
    return std::any_of(rows_.begin(), rows_.end(), [](const SlotRow& row) { return row.Occupied(); });
}
