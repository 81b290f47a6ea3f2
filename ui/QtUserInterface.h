/*
 * Implements the core's interface while owning no window: it borrows the holder of the progress
 * window and keeps one optional callback for changed slots.
 */
#pragma once

#include <functional>

#include "core/UserInterface.h"
#include "ui/OnFirstUse.h"

class ProgressWindow;

// The program's rules meet the Qt windows here.
class QtUserInterface : public UserInterface {
public:
    // Only the reference is stored, so no window is made yet, and the holder must outlive this
    // object.
    explicit QtUserInterface(OnFirstUse<ProgressWindow>& progress) : progress_(progress) {}

    // Replaces the earlier handler; an empty one turns the notice off.
    void SetSlotsChangedHandler(std::function<void()> handler) { slotsChanged_ = std::move(handler); }

    void ShowError(const std::string& text) override;
    bool Confirm(const std::string& text) override;
    bool ConfirmDefaultNo(const std::string& text) override;
    void ShowInformation(const std::string& text) override;
    void ShowPlain(const std::string& text) override;

    void ShowProgress() override;
    void SetProgress(int step) override;
    void HideProgress() override;

    void BeginWaitCursor() override;
    void EndWaitCursor() override;

    void DispatchPendingMessages() override;
    void Pause(int milliseconds) override;
    void WaitForExit(platform::ChildProcess& process) override;

    void SlotsChanged() override;

private:
    OnFirstUse<ProgressWindow>& progress_;
    std::function<void()> slotsChanged_;
};
