#pragma once

#include <functional>

// Wine now and then ends a new process before anything in it runs (it finds the fixed address
// of the system's shared data taken): CreateProcessW fails with ERROR_INTERNAL_ERROR, which no
// missing, foreign or forbidden file gives, and no process is left, so the start is made again.
namespace platform {

// How many times a start is made at most.
inline constexpr int StartAttempts = 3;

// Makes the start (which returns 0 once started, else GetLastError()'s error) until it
// succeeds, fails in another way, or has been made StartAttempts times; returns the last
// start's result.
unsigned long StartPastDroppedStarts(const std::function<unsigned long()>& start);

}  // namespace platform
