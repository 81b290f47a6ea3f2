#pragma once

#include <string>

// Top-level windows of the desktop, found by their exact title.
namespace platform {

[[nodiscard]] bool TopLevelWindowExists(const std::string& title);

// Whether windows can be looked up at all: false on X11 without a display to ask, where no
// window of the game can be seen.
[[nodiscard]] bool TopLevelWindowsCanBeSeen();

// Where windows are X11 windows: the lookups go through this xcb connection (one the program
// already holds, such as the toolkit's) instead of opening their own, and leave its events
// alone. Null goes back to a connection of their own. Elsewhere it does nothing.
void UseDisplayConnection(void* connection);

// Brings the window with this title to the front (a minimised one is not restored).
// False when there is no such window.
[[nodiscard]] bool BringTopLevelWindowToFront(const std::string& title);

}  // namespace platform
