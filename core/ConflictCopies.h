#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/RunState.h"

// Where Syncthing keeps the program's folder itself in step, a save changed on two devices
// at once comes back as a copy beside the slot's save, named
// "Vardsave.sync-conflict-<yyyymmdd>-<hhmmss>-<device>.dat" (its time the device's local
// time, its device Syncthing's short ID). Each such copy becomes a protected version of that
// slot's history, so that the user can restore it, and leaves the slot's folder.

struct ConflictCopyName {
    std::string device;
    platform::LocalTime made;
};

// The name's parts, for a copy of a slot's save (letters' case aside, as Windows finds names).
[[nodiscard]] std::optional<ConflictCopyName> ReadConflictCopyName(std::string_view name);

// A copy that went into a slot's history.
struct KeptConflictCopy {
    int slot = 0;
    ConflictCopyName name;
};

// Keeps every copy in the slots' folders (damaged slots left alone) in its slot's history,
// reason 同期の競合, the device as the machine, left at the time its name gives, with the
// slot's name and comment; a copy that cannot be kept stays where it is for the next time.
[[nodiscard]] std::vector<KeptConflictCopy> KeepConflictCopies(RunState& run);
