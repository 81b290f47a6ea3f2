/*
 * Asks Windows for the primary monitor's size anew on each call.
 */
#include "platform/Screen.h"

#include <windows.h>

namespace platform {

std::optional<ScreenSize> PrimaryScreenSize()
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // GetSystemMetrics returns 0 when it fails.
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return ScreenSize{width, height};
}

}  // namespace platform
