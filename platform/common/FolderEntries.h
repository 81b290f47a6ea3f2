#pragma once

#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Result.h"

namespace platform::detail {

// One entry of a folder: its name, and what it is (a link at its end not followed).
struct FolderEntry {
    std::string name;
    EntryKind kind = EntryKind::Missing;
};

// The entries of the folder, "." and ".." left out. Windows lists a folder of any depth (the
// C runtime's listing that the standard library uses there stops at 260 characters).
[[nodiscard]] Result<std::vector<FolderEntry>> FolderEntries(const std::string& folder);

}  // namespace platform::detail
