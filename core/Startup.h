#pragma once

#include <optional>
#include <string>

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
// platform::ChooseWinePrefix), with where it was looked for; nothing on Windows. The run
// holds what it found and gives it to what reads the registry or starts the game.
[[nodiscard]] platform::PrefixChoice FindGamePrefix();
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
[[nodiscard]] GamePlace WhereTheGameIs();

// The checks made before any window exists and before anything is read or made, in this
// order: the game is installed, the game is not running, no other copy of this program runs
// (this copy takes the lock, held from then on, and so makes the lock's folder; that copy is
// asked to bring its window back, or its window is brought to the front where it can be). Anything but Passed ends the program, the
// reason shown. A copy started by a launcher (forALauncher) also says that another copy
// runs, as its launcher would otherwise see the game end at once without a word.
enum class EntryCheck { Passed, GameNotInstalled, GameRunning, AnotherCopyRuns };
[[nodiscard]] EntryCheck CheckEntry(UserInterface& ui, platform::InstanceLock& lock, bool forALauncher = false);
