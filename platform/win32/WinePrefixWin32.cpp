#include "platform/WinePrefix.h"

namespace platform {

// The game runs natively: no prefix, and the registry is the system's own.
std::string WinePrefixInUse()
{
    return {};
}

PrefixLauncher WinePrefixLauncherInUse()
{
    return PrefixLauncher::None;
}

PrefixSearch LastPrefixSearch()
{
    return {};
}

}  // namespace platform
