#include "Crash.h"

#include <csignal>
#include <cstdlib>

void Crash()
{
    // The default action, whatever the toolkit may have set up.
    std::signal(SIGSEGV, SIG_DFL);
    std::raise(SIGSEGV);
    std::abort();
}
