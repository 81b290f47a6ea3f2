#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Error.h"

// What a sync did to one slot.
struct SlotChange {
    enum class What {
        Took,        // the slot took the machine's save
        Emptied,     // the machine emptied it, and so did this one
        TookTexts,   // the slot took the machine's name and comment
        KeptBeside,  // the machine's save went into the slot's history beside the slot's own
        Published,   // the slot's state went to the place
    };
    int slot = 0;
    What what = What::Published;
    std::string machine;  // the other machine's name; empty for Published
    friend bool operator==(const SlotChange&, const SlotChange&) = default;
};

// The line that says what changed, as "QUILPIK --sync" prints it.
[[nodiscard]] std::string ChangeText(const SlotChange& change);

struct SyncReport {
    std::vector<SlotChange> changes;
    // What the user is told, once each, in the program's words: saves and texts of another
    // machine kept beside the slot's, records and saves refused, slots left out or failed.
    std::vector<std::string> notices;
    bool keptBeside = false;  // a save of another machine went into a history beside the slot's
    // What stopped the sync before its end. What it had changed by then stays changed, every
    // save in its place or in a history; the next sync goes on from there.
    std::optional<platform::Error> failure;
};
