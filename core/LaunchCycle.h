#pragma once

#include "core/GameRun.h"
#include "core/Rescue.h"
#include "core/RunState.h"
#include "core/WayBack.h"

class SyncRun;
class UserInterface;
class WorkObserver;

// What a launch did: whether the game ran and how it ended, and what came back.
struct LaunchOutcome {
    GameEnd game = GameEnd::NotStarted;  // also when the launch was refused before the game
    SaveBack save = SaveBack::NothingSaved;

    // The game (or the launcher's command) was started and has ended.
    [[nodiscard]] bool Ran() const { return game != GameEnd::NotStarted; }
};

// The launch cycle: the slot's save goes to the game (or the game folder is cleared for a new
// game), the game runs, and its save comes back into the slot, which is then synced. Other
// machines learn that the slot is played meanwhile.
class LaunchCycle {
public:
    LaunchCycle(RunState& run, Rescue& rescue, WayBack& wayBack, SyncRun& sync, UserInterface& ui, WorkObserver& work)
        : run_(run), rescue_(rescue), wayBack_(wayBack), sync_(sync), ui_(ui), work_(work), game_(run, ui)
    {
    }

    LaunchOutcome Launch(int slot);

private:
    // Whether the slot may be launched now; the user is told why not.
    [[nodiscard]] bool MayLaunch(int slot);
    // The cycle itself, busy from its start to its end.
    LaunchOutcome Play(int slot);

    RunState& run_;
    Rescue& rescue_;
    WayBack& wayBack_;
    SyncRun& sync_;
    UserInterface& ui_;
    WorkObserver& work_;
    GameRun game_;
};
