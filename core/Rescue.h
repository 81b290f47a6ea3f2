#pragma once

#include <optional>

#include "core/RunState.h"

class UserInterface;

// What the rescue did with the game folder's save.
struct RescueOutcome {
    enum class What {
        NoGameSave,     // the game folder holds none
        AlreadyStored,  // a slot holds the very same bytes
        Rescued,        // copied into `slot`
        NoFreeSlot,     // nowhere to put it: the caller must not go on
        Failed,         // no free slot could take it: the caller must not go on
    };
    What what = What::NoGameSave;
    int slot = 0;

    [[nodiscard]] bool MayGoOn() const { return what != What::NoFreeSlot && what != What::Failed; }
};

// A save in the game folder that no slot holds is the player's latest progress (a game
// started by hand, or a way back that failed): it goes to a free slot before anything can
// replace it. Runs at start-up and at the beginning of each launch.
class Rescue {
public:
    Rescue(RunState& run, UserInterface& ui) : run_(run), ui_(ui) {}

    // The free slot it takes is never launchSlot, the slot about to be launched.
    RescueOutcome Run(std::optional<int> launchSlot);

private:
    RunState& run_;
    UserInterface& ui_;
};
