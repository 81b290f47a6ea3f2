#pragma once

#include <vector>

#include "core/Places.h"
#include "platform/FolderRoots.h"

// The places of the user's system that the windows show: the folders the choosers offer
// beside the system's drives, and the launchers that keep Wine prefixes.
using FolderRoot = platform::FolderRoot;
using PrefixLauncher = platform::PrefixLauncher;

// Home and the drives of the game's Wine prefix; none on Windows.
[[nodiscard]] inline std::vector<FolderRoot> UserFolderRoots(const Places& places)
{
    return platform::UserFolderRoots(places.winePrefix);
}
