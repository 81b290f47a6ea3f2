#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "core/sync/SyncRecord.h"
#include "platform/Result.h"

// What this machine knows of the place after its last sync, kept beside its identity in
// the sync's own folder ("agreement.txt", written whole): its own record as it last
// published it (for each slot the state it last agreed on), the newest record of each other
// machine as it read it, and, slot by slot, each machine's state that it has taken into
// account. It belongs to one identity. It holds for a place where this machine's own record
// of that number (or a newer one) is: the same place, wherever it is mounted or moved, since
// no other place holds a record of this machine's random id under that number. For another
// place, or when it cannot be read, this machine knows nothing yet, and its first sync there
// keeps every save that differs.
struct SyncMemory {
    std::uint64_t ownNumber = 0;  // of the record below; 0 before the first
    SyncRecord own;
    struct Read {
        std::uint64_t number = 0;
        std::string name;      // the machine's name, for messages
        bool refused = false;  // damaged: told once, and passed over until a newer one comes
        SyncRecord record;     // when not refused
        friend bool operator==(const Read&, const Read&) = default;
    };
    std::map<std::string, Read> read;  // by machine id
    // Slot by slot, by machine id: a state of theirs that differs from this is news.
    std::array<std::map<std::string, SlotKey>, SlotCount> seen;

    std::map<std::string, SlotKey>& Seen(int slot) { return seen.at(static_cast<std::size_t>(slot - 1)); }
    const std::map<std::string, SlotKey>& Seen(int slot) const { return seen.at(static_cast<std::size_t>(slot - 1)); }
    friend bool operator==(const SyncMemory&, const SyncMemory&) = default;
};

[[nodiscard]] SyncMemory LoadSyncMemory(const std::string& syncFolder, const std::string& machine);
[[nodiscard]] platform::Result<void> StoreSyncMemory(const std::string& syncFolder, const std::string& machine,
                                                     const SyncMemory& memory);
