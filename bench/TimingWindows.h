#pragma once

#include <string>
#include <thread>

#include <poll.h>

#include "bench/Measure.h"
#include "headless/QuietWindows.h"
#include "platform/Process.h"

namespace bench {

// Answers every question with Yes, notes when the game started and ended, and stops the bench
// at anything the program would show.
class TimingWindows : public QuietWindows {
public:
    void ShowError(const std::string& text) override { Unexpected(text); }
    void ShowPlain(const std::string& text) override { Unexpected(text); }

    // The pauses are real, and their requested total is taken off the measured time.
    void Pause(int milliseconds) override
    {
        pausedMilliseconds += milliseconds;
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

    void WaitForExit(platform::ChildProcess& process) override
    {
        gameStarted = Clock::now();
        pollfd ended{static_cast<int>(process.WaitHandle()), POLLIN, 0};
        while (poll(&ended, 1, -1) < 0) {
        }
        gameEnded = Clock::now();
        process.WaitUntilEnded();
    }

    Clock::time_point gameStarted;
    Clock::time_point gameEnded;
    int pausedMilliseconds = 0;

private:
    static void Unexpected(const std::string& text) { Fail("the program said: " + text); }
};

}  // namespace bench
