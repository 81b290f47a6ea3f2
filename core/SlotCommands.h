#pragma once

#include "core/CommandOutcome.h"
#include "core/RunState.h"

class SaveMover;
class SyncRun;
class UserInterface;

// The slot commands of the grid's keys and the row's menu: delete, copy and paste. What
// leaves a slot stays in its history; a slot changed is synced.
class SlotCommands {
public:
    SlotCommands(RunState& run, SaveMover& mover, SyncRun& sync, UserInterface& ui)
        : run_(run), mover_(mover), sync_(sync), ui_(ui)
    {
    }

    // Asks first.
    CommandOutcome Delete(int slot);
    // Takes the slot with its name and comment of this moment into the slot clipboard; a
    // slot without a save empties it.
    CommandOutcome Copy(int slot);
    // Pastes the copied save with the name and comment it had when copied, without asking.
    CommandOutcome Paste(int slot);

private:
    RunState& run_;
    SaveMover& mover_;
    SyncRun& sync_;
    UserInterface& ui_;
};
