#pragma once

#include <optional>
#include <string>

#include "core/Places.h"
#include "core/SlotTable.h"

// How a slot stands on disk, looked at afresh.

// Why the slot's folder or save cannot hold a save safely; none for a sound slot. The
// game's own folder as a slot folder would have the way back copy the save onto itself.
[[nodiscard]] std::optional<SlotDamage> SlotDamageOf(const Places& places, int slot);

// The save at the file: none when there is no regular file (or link to one) to read.
[[nodiscard]] std::optional<SlotSave> SaveAt(const std::string& file);

// The slot occupied by the save at its file with the name and comment, or free when it
// holds none.
[[nodiscard]] Slot SlotHolding(const Places& places, int slot, StoredText name, StoredText comment);
