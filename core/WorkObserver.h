#pragma once

// What the windows show of long work: whether the keeper is busy, the progress of a set's
// copy with the hourglass cursor, and the pauses and message handling that keep the windows
// alive meanwhile.
class WorkObserver {
public:
    virtual ~WorkObserver() = default;

    // Work that moves saves began or ended: commands that would start more work are off
    // meanwhile. The keeper's Busy() says the same.
    virtual void BusyChanged(bool busy) = 0;

    // The progress window with its bar of eight steps; SetProgress repaints at once.
    virtual void ShowProgress() = 0;
    virtual void SetProgress(int step) = 0;
    virtual void HideProgress() = 0;

    // The hourglass cursor; EndWaitCursor brings back the cursor that showed before.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // Handles every window message that is waiting, then returns.
    virtual void DispatchPendingMessages() = 0;
    // Waits for the given time while the windows stay alive.
    virtual void Pause(int milliseconds) = 0;
};
