#pragma once

#include <string>

namespace platform {

// The user's home folder: $HOME, else the one the user database names.
std::string HomeFolder();

}  // namespace platform
