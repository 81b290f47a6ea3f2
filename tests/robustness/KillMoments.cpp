/*
 * Draws kill delays in microseconds between two bounds. Each Next is followed by Saw, which counts
 * the outcome and moves a bound for later draws, so the sequence depends on what the runs showed
 * as well as on the seed.
 */
#include "KillMoments.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

unsigned KillSeed()
{
    if (const char* given = std::getenv("QUILPIK_KILL_SEED"))
        return static_cast<unsigned>(std::stoul(given));
    return std::random_device{}();
}

KillMoments::KillMoments(std::chrono::microseconds wholeRun, int least)
    : least_(least), seed_(KillSeed()), random_(seed_), late_(static_cast<double>(wholeRun.count()))
{
    std::cout << "kill moments from seed " << seed_ << " (" << Replay() << " replays them)\n";
}

std::chrono::microseconds KillMoments::Next()
{
    ++drawn_;
    std::uniform_real_distribution<double> moment(early_, late_);
    last_ = std::chrono::microseconds(static_cast<long long>(moment(random_)));
    return last_;
}

void KillMoments::Saw(bool unfinished, bool untouched)
{
    beforeTheEnd_ += unfinished;
    inside_ += unfinished && !untouched;
    const auto at = static_cast<double>(last_.count());
    // From bounds 0 and 1000, an untouched run at 400 moves early_ to 200; a finished one at 800
    // moves late_ to 900.
    if (untouched)
        early_ += (at - early_) / 2;
    else if (!unfinished)
        late_ -= (late_ - at) / 2;
    if (early_ > late_)  // runs that differ in speed crossed the bounds
        std::swap(early_, late_);
}
