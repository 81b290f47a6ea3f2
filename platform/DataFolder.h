#pragma once

#include <string>

// Where the program may keep its data when it cannot keep it beside itself.
namespace platform {

// May this user create and replace files in the folder?
bool FolderWritable(const std::string& folder);

// The user's own folder for this program's data, without a trailing separator:
// $XDG_DATA_HOME/quilpik, or ~/.local/share/quilpik. Empty where the system has none.
std::string UserDataFolder();

}  // namespace platform
