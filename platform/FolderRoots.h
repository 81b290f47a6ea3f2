#pragma once

#include <string>
#include <vector>

#include "platform/WinePrefix.h"

// Places that the folder choosers show beside the system's drives.
namespace platform {

struct FolderRoot {
    std::string caption;  // as the user knows the place: "C:\" for a Wine drive
    std::string path;     // the folder, without a trailing separator
};

// On Linux: the user's home folder, then the drives of the Wine prefix ("C:\" ..., from its
// dosdevices) that are folders, each place once and none that is "/". Nothing on Windows,
// whose drives are the system's own.
[[nodiscard]] std::vector<FolderRoot> UserFolderRoots(const WinePrefix& prefix);

}  // namespace platform
