#pragma once

#include <functional>

#include "core/WorkObserver.h"
#include "ui/OnFirstUse.h"

class ProgressWindow;

// Shows the keeper's long work: the progress window, the hourglass cursor, and the busy
// state to the window that turns its commands off meanwhile.
class WorkView : public WorkObserver {
public:
    explicit WorkView(OnFirstUse<ProgressWindow>& progress) : progress_(progress) {}

    void SetBusyHandler(std::function<void(bool busy)> handler) { busyChanged_ = std::move(handler); }

    void BusyChanged(bool busy) override;
    void ShowProgress() override;
    void SetProgress(int step) override;
    void HideProgress() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void DispatchPendingMessages() override;
    void Pause(int milliseconds) override;

private:
    OnFirstUse<ProgressWindow>& progress_;
    std::function<void(bool)> busyChanged_;
};
