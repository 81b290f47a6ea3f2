#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/UserInterface.h"
#include "core/WorkObserver.h"

// Stands in for the windows: records every request as a line of text and answers the
// confirmation boxes from a script. Lines: "error: …", "confirm: …", "information: …",
// "confirm, no by default: …", "plain: …", "progress show", "progress N", "progress hide", "cursor wait",
// "cursor restore", "dispatch", "pause N", "wait", "wait awhile", "slots changed",
// "error, offering a prefix: …".
class ScriptedWindows : public UserInterface, public WorkObserver {
public:
    // Answers for the coming confirmation boxes, in order. A box without an answer left
    // fails the test and counts as No.
    std::deque<bool> answers;
    // The Wine prefixes chosen in the coming boxes that offer the choice, in order (nothing:
    // the user ends there). A box without one left fails the test and ends.
    std::deque<std::optional<std::string>> chosenPrefixes;
    // Runs while the game runs, before the wait for its end.
    std::function<void()> whileGameRuns;
    // Runs at every dispatch of pending messages.
    std::function<void()> onDispatch;
    // Runs while a confirmation box is up, before its answer goes back.
    std::function<void()> whileAsking;
    // The user asks the run to end: taken by the next TakeEndRequest.
    bool endRequested = false;

    std::vector<std::string> log;
    // Every change of the keeper's busy state, in order; kept apart from the log.
    std::vector<bool> busyChanges;

    // Only the message boxes, in order.
    std::vector<std::string> Messages() const;
    void Clear() { log.clear(); }

    void ShowError(const std::string& text) override;
    std::optional<std::string> OfferWinePrefixChoice(const std::string& text) override;
    bool Confirm(const std::string& text) override;
    bool ConfirmDefaultNo(const std::string& text) override;
    void ShowInformation(const std::string& text) override;
    void ShowPlain(const std::string& text) override;
    void BusyChanged(bool busy) override;
    void ShowProgress() override;
    void SetProgress(int step) override;
    void HideProgress() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void DispatchPendingMessages() override;
    void Pause(int milliseconds) override;
    void WaitForExit(platform::ChildProcess& process) override;
    // Waits for real: the time is the game's, not the windows'.
    bool WaitAwhile(platform::ChildProcess& process, int milliseconds) override;
    bool TakeEndRequest() override;
    void SlotsChanged() override;

private:
    bool Answer(const std::string& line);
};
