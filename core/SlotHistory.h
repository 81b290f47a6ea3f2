#pragma once

#include <cstdint>
#include <string>

// Every save that leaves a slot (the game's save brought back over it, a paste, an import,
// a delete, a restore) stays in that slot's history as a version, with the slot's name and
// comment of that moment and why it left, so that the user can take it back.

// Why a version left its slot.
enum class LeaveReason {
    GameEnded,  // the game's save came back over it
    Pasted,
    Imported,
    Deleted,
    Restored,   // another version of the history was restored over it
    Unknown,    // a version file that the history's record does not describe
};

// One version of a slot's history as the history window lists it.
struct SlotVersion {
    std::string id;        // names the version within its slot's history
    std::string saveTime;  // the save's own last-write time, as the grid shows a save time
    std::string leftAt;    // when it left the slot, in the same format; empty when unknown
    LeaveReason reason = LeaveReason::Unknown;
    std::string name;      // the slot's name and comment when it left
    std::string comment;
    std::uint64_t size = 0;
    bool kept = false;     // protected by the user: never removed to make room
};
