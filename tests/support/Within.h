#pragma once

#include <chrono>
#include <thread>

// True when the condition holds within the time: it is looked at again every `every` until
// it holds or the time is up. Tests wait for what they need this way, never for a fixed
// time; the windows' Qt tests wait through QTRY_* and QTest::qWaitFor instead, which keep
// the event loop turning.
template <class Condition>
bool Within(std::chrono::milliseconds time, Condition&& condition,
            std::chrono::milliseconds every = std::chrono::milliseconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(every);
    }
    return true;
}
