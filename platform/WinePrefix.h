#pragma once

#include <string>
#include <vector>

// The Wine prefix that the game is looked for and started in. Windows has none.
namespace platform {

// Which launcher keeps a prefix; None for one of the user's own (~/.wine, $WINEPREFIX).
enum class PrefixLauncher { None, Lutris, Bottles, PlayOnLinux, Steam, Heroic };

// The prefix's folder as the last registry read found it: $WINEPREFIX when set, else the
// prefix that holds the game (~/.wine when none does). Empty on Windows.
[[nodiscard]] std::string WinePrefixInUse();

// The launcher that keeps that prefix; None on Windows.
[[nodiscard]] PrefixLauncher WinePrefixLauncherInUse();

// Where the last registry read looked for the game's prefix.
struct PrefixSearch {
    // $WINEPREFIX when it was set: then that prefix alone was read.
    std::string variablePrefix;
    // The kinds of place looked in, in their order, None standing for ~/.wine; empty on Windows.
    std::vector<PrefixLauncher> kinds;
    // How many prefixes' registry files were read.
    int prefixesRead = 0;
};
[[nodiscard]] PrefixSearch LastPrefixSearch();

}  // namespace platform
