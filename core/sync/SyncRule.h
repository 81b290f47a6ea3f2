#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/sync/SyncRecord.h"

// The sync's rule for one slot: this machine's state ("ours"), what this machine last
// published of the slot ("agreed": the state it last agreed on with the place) and each
// other machine's latest published state ("theirs"), compared by content (the save's hash,
// a digest of the texts), never by time. Only what another machine changed since this one
// last read it counts as news; an older state read again tells nothing.
//
// A save of theirs comes into the slot when ours is unchanged since the agreement and
// theirs was built on ours (its base is our save, or that machine held our save when this
// one last read it), and also whenever our slot is empty: a save wins over a delete, but
// for the save we agreed on and have deleted since, which is no news (nor are texts that
// are the ones agreed on). When ours changed too, to something else, nothing is
// overwritten: the slot keeps ours, theirs is kept beside it as a protected version, and
// the user is told; as ours is then published, the other machine does the same. A save of theirs that is empty (deleted there) empties
// an unchanged slot, and loses to a changed one. Names and comments follow the same rule on
// their own: changed there only, they come across; changed on both sides, ours are kept and
// the user is told what theirs were.
//
// Several other machines: a state built on another machine's newer one is left out as
// older; of what is left, the latest save counts as theirs (a save before a delete, then the
// later change), and every other save among them is kept beside the slot as a protected
// version, so that this machine holds all of them.

struct TheirSlot {
    std::string machine;  // the machine's id
    PublishedSlot slot;
    std::optional<SlotKey> seen;  // the slot's state when this machine last read that one's record
};

struct SlotDecision {
    bool take = false;       // the slot takes theirs[from]'s save (none: it is emptied)
    std::size_t from = 0;    // for take and takeTexts
    bool takeTexts = false;  // the slot's name and comment become theirs[from]'s
    // Saves of other machines kept beside the slot as protected versions, by their index.
    std::vector<std::size_t> keptBeside = {};
    bool conflictWithOurs = false;  // the first of keptBeside changed beside our own save
    // Their name and comment changed beside ours and were not taken: the user is told.
    std::optional<std::size_t> textsNotTaken = {};
    friend bool operator==(const SlotDecision&, const SlotDecision&) = default;
};

[[nodiscard]] SlotDecision DecideSlot(const SlotKey& ours, const std::optional<SlotKey>& agreed,
                                      const std::vector<TheirSlot>& theirs);
