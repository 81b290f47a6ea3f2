#pragma once

#include <string>

// Top-level windows of the desktop, found by their exact title.
namespace platform {

bool TopLevelWindowExists(const std::string& title);

// Brings the window with this title to the front (a minimised one is not restored).
// False when there is no such window.
bool BringTopLevelWindowToFront(const std::string& title);

}  // namespace platform
