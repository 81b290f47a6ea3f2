#pragma once

// What a command on the slots did. The user has been told of whatever needed telling.
enum class CommandOutcome {
    Done,
    NothingToDo,  // nothing there to act on (an empty slot, nothing copied)
    Declined,     // the user answered No, or kept a save the trash would not take
    Refused,      // not now (the game runs, a set is copied) or not on a damaged slot
    Failed,
};
