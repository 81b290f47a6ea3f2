#pragma once

#include <optional>

#include "core/LaunchRecord.h"
#include "core/RunState.h"

class SaveMover;
class UserInterface;

// What became of the game folder's save once the game had ended.
enum class SaveBack {
    NothingSaved,      // the game folder holds no save: the player did not save
    IntoSlot,          // it is the slot's save now
    LeftInGameFolder,  // it could not be brought back and stays where the game left it
};

// The way back: the save that the game left in its folder becomes the slot's save. The
// slot's save that it replaces stays in the slot's history, unless the game's save is still
// the one the launch put in place.
class WayBack {
public:
    WayBack(RunState& run, SaveMover& mover, UserInterface& ui) : run_(run), mover_(mover), ui_(ui) {}

    // `placed` is what the launch put in the game folder, when known; `crashed` whether the
    // game (or the launcher's command) ended by a crash, which the user is told of, naming
    // what ended, when a save was replaced.
    SaveBack Run(int slot, const std::optional<LaunchRecord>& placed, bool crashed);

private:
    RunState& run_;
    SaveMover& mover_;
    UserInterface& ui_;
};
