#pragma once

#include <string>

// Where the program may keep its data when it cannot keep it beside itself.
namespace platform {

// Does the system refuse this user new files in the folder (its permissions, or a read-only
// mount)? A folder that is missing is not refused: it can still be made.
[[nodiscard]] bool FolderRefusesWrites(const std::string& folder);

// The user's own folder for this program's data, without a trailing separator:
// $XDG_DATA_HOME/quilpik, or ~/.local/share/quilpik. Empty where the system has none.
[[nodiscard]] std::string UserDataFolder();

}  // namespace platform
