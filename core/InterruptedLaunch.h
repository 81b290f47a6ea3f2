#pragma once

#include "core/RunState.h"

class UserInterface;
class WayBack;

// A launch record left by a run that ended while the game ran: its save goes back to the
// slot it was started from, when the user agrees. Runs at start-up, before the rescue.
class InterruptedLaunch {
public:
    InterruptedLaunch(RunState& run, WayBack& wayBack, UserInterface& ui) : run_(run), wayBack_(wayBack), ui_(ui) {}

    void Finish();

private:
    RunState& run_;
    WayBack& wayBack_;
    UserInterface& ui_;
};
