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
//
// At least `least` kills are drawn, and more, up to four times as many, until a quarter of
// that and one more have landed before the operation's end: a machine that slows down
// partway needs more attempts for them, not a luckier draw.
class KillMoments {
public:
    // Draws from KillSeed(), and says which seed that is.
    KillMoments(std::chrono::microseconds wholeRun, int least);
    // What replays the draws, for a failure's trace.
    [[nodiscard]] std::string Replay() const { return "QUILPIK_KILL_SEED=" + std::to_string(seed_); }

    [[nodiscard]] std::chrono::microseconds Next();
    // What the files showed after the kill at the moment Next gave last: the kill came before
    // the operation's end (unfinished), and before its start too (untouched).
    void Saw(bool unfinished, bool untouched);

    // Whether another kill is to be drawn.
    [[nodiscard]] bool More() const
    {
        return drawn_ < least_ || (beforeTheEnd_ < Landing() && drawn_ < 4 * least_);
    }
    // Enough kills landed before the operation's end for the test to prove something.
    [[nodiscard]] bool EnoughLanded() const { return beforeTheEnd_ >= Landing(); }

    [[nodiscard]] int Drawn() const { return drawn_; }
    [[nodiscard]] int BeforeTheEnd() const { return beforeTheEnd_; }
    [[nodiscard]] int Inside() const { return inside_; }

private:
    [[nodiscard]] int Landing() const { return least_ / 4 + 1; }

    int least_;
    int drawn_ = 0;
    unsigned seed_;
    std::mt19937 random_;
    double early_ = 0;
    double late_;
    std::chrono::microseconds last_{0};
    int beforeTheEnd_ = 0;
    int inside_ = 0;
};
