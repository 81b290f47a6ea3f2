/*
 * Plays the user's side of a test: requests become log lines, questions take the next scripted
 * answer, and hooks let the test act in the middle of a call. Script and hooks must be set before
 * the code under test reaches them. Busy changes and end requests leave no line in the log.
 */
#include "ScriptedWindows.h"

#include <utility>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Process.h"

std::vector<std::string> ScriptedWindows::Messages() const
{
    std::vector<std::string> boxes;
    for (const std::string& line : log) {
        // Each kind includes its colon, so "confirm: " does not match a "confirm, no by default: "
        // line and no box is listed twice. A new kind of box has to be added here to show up.
        for (const char* kind : {"error: ", "error, offering a prefix: ", "confirm: ", "confirm, no by default: ", "information: ", "plain: "}) {
            if (line.starts_with(kind))
                boxes.push_back(line);
        }
    }
    return boxes;
}

void ScriptedWindows::ShowError(const std::string& text) { log.push_back("error: " + text); }

std::optional<std::string> ScriptedWindows::OfferWinePrefixChoice(const std::string& text)
{
    log.push_back("error, offering a prefix: " + text);
    // ADD_FAILURE marks the test failed but does not stop it, so a value must still be returned;
    // front() on an empty deque is undefined.
    if (chosenPrefixes.empty()) {
        ADD_FAILURE() << "unexpected offer of a prefix: " << text;
        return std::nullopt;
    }
    std::optional<std::string> chosen = chosenPrefixes.front();
    chosenPrefixes.pop_front();
    return chosen;
}

bool ScriptedWindows::Confirm(const std::string& text)
{
    return Answer("confirm: " + text);
}

bool ScriptedWindows::ConfirmDefaultNo(const std::string& text)
{
    return Answer("confirm, no by default: " + text);
}

bool ScriptedWindows::Answer(const std::string& line)
{
    log.push_back(line);
    // Runs after the question is logged and before the script is looked at, so the hook can read
    // the question and still push its answer.
    if (whileAsking)
        whileAsking();
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << line;
        return false;
    }
    // With answers {true, false}, this question gets true and the next one false.
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedWindows::ShowInformation(const std::string& text) { log.push_back("information: " + text); }
void ScriptedWindows::ShowPlain(const std::string& text) { log.push_back("plain: " + text); }
void ScriptedWindows::BusyChanged(bool busy) { busyChanges.push_back(busy); }
void ScriptedWindows::ShowProgress() { log.push_back("progress show"); }
void ScriptedWindows::SetProgress(int step) { log.push_back("progress " + std::to_string(step)); }
void ScriptedWindows::HideProgress() { log.push_back("progress hide"); }
void ScriptedWindows::BeginWaitCursor() { log.push_back("cursor wait"); }
void ScriptedWindows::EndWaitCursor() { log.push_back("cursor restore"); }

void ScriptedWindows::DispatchPendingMessages()
{
    log.push_back("dispatch");
    // Calling an empty std::function throws, so an unset hook is skipped.
    if (onDispatch)
        onDispatch();
}

// Returns at once; only the requested length is recorded.
void ScriptedWindows::Pause(int milliseconds) { log.push_back("pause " + std::to_string(milliseconds)); }

void ScriptedWindows::WaitForExit(platform::ChildProcess& process)
{
    log.push_back("wait");
    // Must come before the wait, which blocks until the child ends.
    if (whileGameRuns)
        whileGameRuns();
    process.WaitUntilEnded();
}

bool ScriptedWindows::WaitAwhile(platform::ChildProcess& process, int milliseconds)
{
    log.push_back("wait awhile");
    if (!process.HasEnded())
        return process.WaitUntilEnded(milliseconds);
    // The child has already ended, so the time is slept instead: a call with 50 still lasts at
    // least 50 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return true;
}

bool ScriptedWindows::TakeEndRequest()
{
    // Reads and resets in one step, so one request is reported once.
    return std::exchange(endRequested, false);
}

void ScriptedWindows::SlotsChanged() { log.push_back("slots changed"); }
