#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "core/UserInterface.h"
#include "core/WorkObserver.h"
#include "platform/Process.h"

// Windows that show nothing: every question is answered with Yes, nothing else is shown, and
// the wait for the game blocks until it has ended. Tests and benchmarks that drive the
// program's rules without windows take it as it is or override what they watch.
class QuietWindows : public UserInterface, public WorkObserver {
public:
    void ShowError(const std::string&) override {}
    bool Confirm(const std::string&) override { return true; }
    bool ConfirmDefaultNo(const std::string&) override { return true; }
    void ShowInformation(const std::string&) override {}
    void ShowPlain(const std::string&) override {}
    void BusyChanged(bool) override {}
    void ShowProgress() override {}
    void SetProgress(int) override {}
    void HideProgress() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void DispatchPendingMessages() override {}
    void Pause(int) override {}
    void WaitForExit(platform::ChildProcess& process) override { process.WaitUntilEnded(); }
    bool WaitAwhile(platform::ChildProcess& process, int milliseconds) override
    {
        if (!process.HasEnded())
            return process.WaitUntilEnded(milliseconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return true;
    }
    bool TakeEndRequest() override { return false; }
    void SlotsChanged() override {}
};
