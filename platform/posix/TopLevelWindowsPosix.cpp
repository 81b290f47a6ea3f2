#include "platform/TopLevelWindows.h"

namespace platform {

// For now no window is ever found; a later change looks the windows up on X11 (xcb).
bool TopLevelWindowExists(const std::string&)
{
    return false;
}

bool BringTopLevelWindowToFront(const std::string&)
{
    return false;
}

}  // namespace platform
