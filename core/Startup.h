#pragma once

#include <optional>
#include <string>

#include "platform/Result.h"
#include "platform/WinePrefix.h"

class UserInterface;

namespace platform {
class InstanceLock;
}

inline constexpr const char* GameWindowTitle = "vardo quil";
inline constexpr const char* MainWindowTitle = "Vardo Quil セーブファイル選択";
inline constexpr const char* GameRegistryKey = "SOFTWARE\\vardo quil";
inline constexpr const char* GameFolderValue = "FilePathToHDD";

// Where the game's registry key is: on Linux the Wine prefix that holds it (see
// platform::ChooseWinePrefix: $WINEPREFIX alone when it is set, then the prefix that the
// settings file remembers, then the search), with where it was looked for; nothing on
// Windows. The run holds what it found and gives it to what reads the registry or starts the
// game. An empty settingsFile, or one that remembers none, leaves the remembered one out.
[[nodiscard]] platform::PrefixChoice FindGamePrefix(const std::string& settingsFile = {});

// The Wine prefix that the user chose when the game was not found, as the settings file's own
// section keeps it ("[QuilPik]" "WinePrefix="); empty when it keeps none.
[[nodiscard]] std::string RememberedWinePrefix(const std::string& settingsFile);
// Keeps the prefix there for the discovery of every later start, making the settings file's
// folder when it is missing. A folder whose name code page 932 cannot hold fails.
[[nodiscard]] platform::Result<void> RememberWinePrefix(const std::string& settingsFile, const std::string& folder);
// Whether the folder is a Wine prefix whose registry holds the game.
[[nodiscard]] bool PrefixHoldsTheGame(const std::string& folder);
// The game's folder as the registry in that prefix names it, ending in a separator. Empty
// when the game is not installed: no key, or a folder value that is missing, empty, not a
// string, or out of this program's reach.
[[nodiscard]] std::optional<std::string> InstalledGameDir(const platform::PrefixChoice& prefix);
// Why the game counts as not installed there, in the user's words: its key is not there (on
// Linux with where its Wine prefix was looked for: the kinds of place or $WINEPREFIX, how
// many prefixes were read, and that $WINEPREFIX chooses one), or the registry that would
// hold it cannot be read.
[[nodiscard]] std::string GameNotInstalledText(const platform::PrefixChoice& prefix);

// Where the program would take the game from, for scripts that ask before starting it: the
// Wine prefix (none on Windows) and the game's folder, a line each; or, when the game
// counts as not installed, GameNotInstalledText().
struct GamePlace {
    bool installed = false;
    std::string text;
};
[[nodiscard]] GamePlace WhereTheGameIs(const std::string& settingsFile);

// How the program was started, for the entry checks.
struct EntryStart {
    // The settings file, whose own section may remember the game's prefix.
    std::string settingsFile;
    // Started by a launcher as its wrapper, which chose the game's prefix itself.
    bool forALauncher = false;
};

// The checks made before any window exists and before anything is read or made, in this
// order: the game is installed, the game is not running, no other copy of this program runs
// (this copy takes the lock, held from then on, and so makes the lock's folder; that copy is
// asked to bring its window back, or its window is brought to the front where it can be).
// Anything but Passed ends the program, the reason shown. Where the game was looked for in
// the prefixes of Linux, not in $WINEPREFIX's alone and not for a launcher, the box that
// says it is not installed offers to choose its prefix: one that holds it is remembered in
// the settings file, and the checks go on with it. A copy started by a launcher also says
// that another copy runs, as its launcher would otherwise see the game end at once without a
// word.
enum class EntryCheck { Passed, GameNotInstalled, GameRunning, AnotherCopyRuns };
[[nodiscard]] EntryCheck CheckEntry(UserInterface& ui, platform::InstanceLock& lock, const EntryStart& start = {});
