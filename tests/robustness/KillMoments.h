#pragma once

#include <chrono>
#include <random>
#include <string>

// The seed of the kill moments: QUILPIK_KILL_SEED when set, to replay a run; a new one
// otherwise.
[[nodiscard]] unsigned KillSeed();

// The moments at which the runs of an operation are killed. Runs vary in speed (more so
// under sanitizers), and what a kill can interrupt is a short stretch of each. The kills are
// drawn between two bounds that close in on it: a kill that left everything untouched moves
// the early bound halfway to its moment, one that came after the end moves the late bound
// halfway to its own.
class KillMoments {
public:
    // Draws from KillSeed(), and says which seed that is.
    explicit KillMoments(std::chrono::microseconds wholeRun);
    // What replays the draws, for a failure's trace.
    [[nodiscard]] std::string Replay() const { return "QUILPIK_KILL_SEED=" + std::to_string(seed_); }

    [[nodiscard]] std::chrono::microseconds Next();
    // What the files showed after the kill at the moment Next gave last: the kill came before
    // the operation's end (unfinished), and before its start too (untouched).
    void Saw(bool unfinished, bool untouched);

    [[nodiscard]] int BeforeTheEnd() const { return beforeTheEnd_; }
    [[nodiscard]] int Inside() const { return inside_; }

private:
    unsigned seed_;
    std::mt19937 random_;
    double early_ = 0;
    double late_;
    std::chrono::microseconds last_{0};
    int beforeTheEnd_ = 0;
    int inside_ = 0;
};
