#pragma once

#include <string>

#include "platform/Result.h"

namespace platform {

// Moves a file into the user's trash (the desktop's trash on Linux, the volume's own trash
// on another file system; the Recycle Bin on Windows), from where the user can put it back.
// Fails with the reason when the trash cannot take it: the file system has none, or the
// user may not move the file.
[[nodiscard]] Result<void> MoveToTrash(const std::string& path);

// Whether the trash can take the file, as far as the system tells before trying: false on
// a file system that keeps no trash. A trash that is there but refuses (no permission) shows
// only when MoveToTrash is tried.
[[nodiscard]] bool TrashCanTake(const std::string& path);

}  // namespace platform
