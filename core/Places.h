#pragma once

#include <string>

#include "platform/Paths.h"
#include "platform/WinePrefix.h"

// Where the game and the slots live.

inline constexpr int SlotCount = 8;
inline constexpr const char* SaveFileName = "Vardsave.dat";
inline constexpr const char* GameExeName = "JPvard.exe";
inline constexpr const char* SetSettingsName = "QUILPIK.INI";
// The folder of the slots' histories (core/SlotHistory.h), beside the slot folders on the
// same disk, so that a save leaves its slot for it by a second name; never part of a set.
inline constexpr const char* HistoryFolderName = "history";
// While the game runs: which slot its save belongs to (core/LaunchRecord.h).
inline constexpr const char* LaunchRecordName = "QUILPIK.LAUNCH";

// The separator rule is the platform's (platform/Paths.h); the core and the windows name it
// as their own.
using platform::WithoutSlash;
using platform::WithSlash;

// The executable's path with its extension replaced by ".INI" (added when it has none).
std::string SettingsPathFor(const std::string& executablePath);

struct Places {
    std::string gameFolder;  // the game's folder, ending in a separator
    std::string dataFolder;  // holds the slot folders and the settings file; ends in a separator
    platform::WinePrefix winePrefix{};  // the one the game is found and run in; empty on Windows

    // The game's save and program as Wine finds them: a game installed from old media has
    // upper-case names, and writes its save under the name that is there.
    std::string GameSaveFile() const;
    std::string GameExe() const;
    std::string LaunchRecordFile() const { return dataFolder + LaunchRecordName; }
    std::string SlotFolder(int n) const;
    std::string SlotFile(int n) const;
    std::string HistoryFolder(int n) const;
};

// Slot folder n and its save inside a folder laid out like the program's own: the
// program's folder or a save-file set's folder (both ending in a separator).
std::string SlotFolderIn(const std::string& folder, int n);
std::string SlotFileIn(const std::string& folder, int n);
