#include "platform/WinePrefix.h"

namespace platform {

// The game runs natively: no prefix.
std::string WinePrefixInUse()
{
    return {};
}

}  // namespace platform
