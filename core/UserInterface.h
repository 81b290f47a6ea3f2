#pragma once

#include <string>

namespace platform {
class ChildProcess;
}

// What the program's rules need from the windows: message boxes, the progress window, the
// cursor, and keeping the windows alive while the rules wait.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    // Modal message boxes of the four kinds.
    virtual void ShowError(const std::string& text) = 0;        // "エラー", one button "中止(&A)"
    virtual bool Confirm(const std::string& text) = 0;          // "確認", true only for "はい(&Y)"
    // The same box with "いいえ(&N)" as the default, for a question whose Yes cannot be undone.
    virtual bool ConfirmDefaultNo(const std::string& text) = 0;
    virtual void ShowInformation(const std::string& text) = 0;  // "情報"
    virtual void ShowPlain(const std::string& text) = 0;        // titled with the application's title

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
    // Returns when the process has ended; the windows stay alive meanwhile.
    virtual void WaitForExit(platform::ChildProcess& process) = 0;

    // The slot table or the Export command state changed: show it at once.
    virtual void SlotsChanged() = 0;
};
