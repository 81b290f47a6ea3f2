#pragma once

#include "core/RunState.h"
#include "core/WorkObserver.h"

// The run is busy, and the windows know it, for the life of the scope.
class BusyScope {
public:
    BusyScope(RunState& run, WorkObserver& work) : run_(run), work_(work)
    {
        run_.busy = true;
        work_.BusyChanged(true);
    }
    ~BusyScope()
    {
        run_.busy = false;
        work_.BusyChanged(false);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    RunState& run_;
    WorkObserver& work_;
};
