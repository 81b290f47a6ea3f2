#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace platform {

// A regular file somewhere under a folder.
struct TreeFile {
    std::string name;  // its path below the folder, with "/" between the folders on every system
    std::uint64_t size = 0;
};

// Every regular file under the folder, in no order. Links (to files or folders) are neither
// listed nor followed, nor is anything but regular files and folders. Fails when the folder
// cannot be read (NotFound where it is not there), and with TooLarge past maxFiles files.
[[nodiscard]] Result<std::vector<TreeFile>> FilesUnder(const std::string& folder, std::size_t maxFiles);

// Removes the folder with everything under it; a link in it goes as a link, never what it
// leads to. A folder that is not there is no failure.
[[nodiscard]] Result<void> RemoveFolderTree(const std::string& folder);

}  // namespace platform
