#include "platform/TopLevelWindows.h"

#include <windows.h>

#include "platform/win32/Wide.h"

namespace platform {

void UseDisplayConnection(void*) {}

// FindWindowW compares titles as the system does (without regard to case).
bool TopLevelWindowExists(const std::string& title)
{
    return ::FindWindowW(nullptr, WideFromUtf8(title).c_str()) != nullptr;
}

bool TopLevelWindowsCanBeSeen()
{
    return true;
}

// A minimised window stays minimised: only its place in the order changes.
bool BringTopLevelWindowToFront(const std::string& title)
{
    const HWND window = ::FindWindowW(nullptr, WideFromUtf8(title).c_str());
    if (!window)
        return false;
    ::SetForegroundWindow(window);
    return true;
}

}  // namespace platform
