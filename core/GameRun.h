#pragma once

#include "core/RunState.h"

namespace platform {
class ChildProcess;
}
class UserInterface;

// How the game, or the launcher's command that stands for it, ended.
enum class GameEnd {
    NotStarted,  // it could not be started; the user was told why
    Ended,
    Crashed,     // ended by a signal, or on Windows with an error status of the system
};

// Starts the game (or the launcher's command) and returns once it has ended, the windows
// alive meanwhile.
class GameRun {
public:
    GameRun(RunState& run, UserInterface& ui) : run_(run), ui_(ui) {}

    GameEnd Play();

private:
    // Returns at the end of the game: the started process has ended and no window of the game
    // remains. True when the game's window was seen.
    bool AwaitEndOfGame(platform::ChildProcess& game);

    RunState& run_;
    UserInterface& ui_;
};
