#pragma once

#include <string>

// The Wine prefix that the game is looked for and started in. Windows has none.
namespace platform {

// The prefix's folder as the last registry read found it: $WINEPREFIX when set, else the
// prefix that holds the game (~/.wine when none does). Empty on Windows.
[[nodiscard]] std::string WinePrefixInUse();

}  // namespace platform
