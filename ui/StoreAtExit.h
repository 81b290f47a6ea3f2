#pragma once

class SlotKeeper;

// Qt ends the program with exit() when its connection to the window system breaks, from
// inside the event loop: what was typed since the last store is stored on the way out, with
// no window left to say more (a failure goes to standard error). The owner of a run holds one
// for as long as its keeper lives; exit() leaves a process-wide hook as the only way in, and
// it reaches the keeper that the one alive names.
class StoreAtExit {
public:
    explicit StoreAtExit(SlotKeeper& keeper);
    ~StoreAtExit();
    StoreAtExit(const StoreAtExit&) = delete;
    StoreAtExit& operator=(const StoreAtExit&) = delete;

private:
    static void Store();
    static StoreAtExit* alive_;

    SlotKeeper& keeper_;
};
