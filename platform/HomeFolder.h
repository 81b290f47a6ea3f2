#pragma once

#include <string>

// The user's home folder on POSIX, below which the data folder, the Wine prefixes and the
// launchers' records lie. Windows keeps none of them there and has no definition of it.
namespace platform {

// $HOME, else the one the user database names; empty when neither names one.
[[nodiscard]] std::string HomeFolder();

}  // namespace platform
