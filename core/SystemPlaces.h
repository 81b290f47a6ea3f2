#pragma once

#include <string>
#include <vector>

#include "platform/FolderRoots.h"
#include "platform/WinePrefix.h"

// The places of the user's system that the windows show: where the game's Wine prefix is,
// and the folders the choosers offer beside the system's drives.
using FolderRoot = platform::FolderRoot;
using PrefixLauncher = platform::PrefixLauncher;

[[nodiscard]] inline std::vector<FolderRoot> UserFolderRoots()
{
    return platform::UserFolderRoots();
}

[[nodiscard]] inline std::string WinePrefixInUse()
{
    return platform::WinePrefixInUse();
}

// The launcher that keeps that prefix; None for the user's own, and on Windows.
[[nodiscard]] inline PrefixLauncher WinePrefixLauncherInUse()
{
    return platform::WinePrefixLauncherInUse();
}
