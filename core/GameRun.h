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

    // The slot is the one whose save the game plays.
    GameEnd Play(int slot);

private:
    struct Awaited {
        bool windowSeen = false;
        // The user took the save back while what started the game still ran; it is left to
        // itself.
        bool leftRunning = false;
    };
    // Returns at the end of the game: the started process has ended and no window of the game
    // remains, or the user chose not to wait for a command that outlives the game's window.
    Awaited AwaitEndOfGame(platform::ChildProcess& game, int slot);

    RunState& run_;
    UserInterface& ui_;
};
