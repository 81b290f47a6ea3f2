#pragma once

#include <optional>
#include <string>

namespace platform {
class ChildProcess;
}

// What the program's rules ask of the windows: message boxes, waiting for the game while
// the windows stay alive, and showing a changed slot table. The progress of long work goes
// through WorkObserver.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    // Modal message boxes of the four kinds.
    virtual void ShowError(const std::string& text) = 0;        // "エラー", one button "中止(&A)"
    // The error box that says the game is not found, offering beside 中止 a chooser of the
    // Wine prefix that holds it: the folder chosen, or nothing when the user ends there.
    // Windows that have no chooser show the error alone.
    virtual std::optional<std::string> OfferWinePrefixChoice(const std::string& text)
    {
        ShowError(text);
        return std::nullopt;
    }
    virtual bool Confirm(const std::string& text) = 0;          // "確認", true only for "はい(&Y)"
    // The same box with "いいえ(&N)" as the default, for a question whose Yes cannot be undone.
    virtual bool ConfirmDefaultNo(const std::string& text) = 0;
    virtual void ShowInformation(const std::string& text) = 0;  // "情報"
    virtual void ShowPlain(const std::string& text) = 0;        // titled with the application's title

    // Returns when the process has ended; the windows stay alive meanwhile.
    virtual void WaitForExit(platform::ChildProcess& process) = 0;
    // Waits for the time while the windows stay alive, cut short when the process, still
    // running, ends meanwhile. True when it has ended.
    virtual bool WaitAwhile(platform::ChildProcess& process, int milliseconds) = 0;
    // Whether the user asked the run to end (the exit button, a signal from outside) while
    // the game ran, since the last call.
    virtual bool TakeEndRequest() = 0;

    // The slot table or the Export command state changed: show it at once.
    virtual void SlotsChanged() = 0;

    // A second start: asks the running copy that listens at the address (see
    // platform::InstanceLock::CallAddress) to bring its window back, un-minimised, to the
    // front and active. False when no copy answers there, as one of an older version does not;
    // windows that reach no other copy have none to call.
    virtual bool CallRunningCopy(const std::string& address)
    {
        static_cast<void>(address);
        return false;
    }
};
