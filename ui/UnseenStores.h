#pragma once

class SlotKeeper;

// Stores at the end of a run that can show nothing any more (a signal, the session's end,
// the window system gone): a failure goes to standard error, in the user's words, instead of
// a box that would keep the run from ending.

// What was typed since the last store.
void StoreChangesUnseen(SlotKeeper& keeper);
// The run's own end (SlotKeeper::Stop).
void StopUnseen(SlotKeeper& keeper);
