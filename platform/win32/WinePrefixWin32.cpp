#include "platform/WinePrefix.h"

namespace platform {

// The game runs natively: no prefix, and the registry is the system's own.
PrefixChoice ChooseWinePrefix(const std::string&, const std::string&)
{
    return {};
}

WinePrefix DescribePrefix(const std::string&)
{
    return {};
}

bool GameRunsInAWinePrefix()
{
    return false;
}

}  // namespace platform
