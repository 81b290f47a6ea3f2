/*
 * Builds the paths of the game, the slots and the settings file by joining strings; only the
 * game's two files are looked up without regard to case.
 */
#include "core/Places.h"

#include "platform/Files.h"

using platform::PathSeparator;

std::string SettingsPathFor(const std::string& executablePath)
{
    // Only the file name is searched, so a dot in a folder's name does not count.
    const std::string name = platform::NameOf(executablePath);
    const auto dot = name.rfind('.');
    // The length includes the dot: "quilpik.exe" has 11 characters and its dot at 7, so 4 are cut.
    const std::size_t extension = dot == std::string::npos ? 0 : name.size() - dot;
    return executablePath.substr(0, executablePath.size() - extension) + ".INI";
}

std::string SlotFolderIn(const std::string& folder, int n)
{
    return folder + std::to_string(n);
}

std::string SlotFileIn(const std::string& folder, int n)
{
    return SlotFolderIn(folder, n) + PathSeparator + SaveFileName;
}

std::string Places::GameSaveFile() const
{
    return platform::PathIgnoringCase(gameFolder, SaveFileName);
}

std::string Places::GameExe() const
{
    return platform::PathIgnoringCase(gameFolder, GameExeName);
}

std::string Places::SlotFolder(int n) const
{
    return SlotFolderIn(dataFolder, n);
}

std::string Places::HistoryFolder(int n) const
{
    return dataFolder + HistoryFolderName + PathSeparator + std::to_string(n);
}

std::string Places::SlotFile(int n) const
{
    return SlotFileIn(dataFolder, n);
}
