#pragma once

#include <optional>
#include <string>

#include "core/Places.h"
#include "core/SlotTable.h"

// How a slot stands on disk, looked at afresh.

// Why the slot's folder or save cannot hold a save safely; none for a sound slot. The
// game's own folder as a slot folder would have the way back copy the save onto itself.
[[nodiscard]] std::optional<SlotDamage> SlotDamageOf(const Places& places, int slot);

// Whether the slot cannot be used: damaged when the slots were loaded, or since. Its folder
// is looked at again just before it is used, as a copy through a folder replaced by a link
// while the program runs (to the game's folder, another slot's, anywhere) would land there:
// such a slot is marked damaged in the table, its name and comment kept to be stored as they
// were. Whatever else took the folder's place makes the copy itself fail.
[[nodiscard]] bool DamagedNow(SlotTable& table, const Places& places, int slot);

// Whether the game folder holds the slot's very save: the same stamp and the same bytes, as
// the rescue would find it stored (a copy that a way back left). False without a game folder.
[[nodiscard]] bool GameFolderHoldsSlotSave(const Places& places, int slot);

// The save at the file: none when there is no regular file (or link to one) to read.
[[nodiscard]] std::optional<SlotSave> SaveAt(const std::string& file);

// The slot occupied by the save at its file with the name and comment, or free when it
// holds none.
[[nodiscard]] Slot SlotHolding(const Places& places, int slot, StoredText name, StoredText comment);
