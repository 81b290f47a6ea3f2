#pragma once

#include <optional>
#include <string>
#include <vector>

// Folder helpers that the readers of the prefix managers' records share.
namespace platform {

// The entries of a folder, sorted by name so that the order does not depend on the file system.
std::vector<std::string> SortedEntries(const std::string& folder);

// "~" and "~/..." as the records write them, under home.
std::string ExpandHome(const std::string& path, const std::string& home);

// The folder with every link resolved, which two spellings of the same folder share;
// nothing when it is not a folder or its links lead nowhere or in a loop.
std::optional<std::string> FolderIdentity(const std::string& folder);

}  // namespace platform
