#pragma once

#include <string>

#include "platform/Files.h"
#include "platform/Result.h"

namespace platform {

// Gives the file the raw last-write stamp, as exactly as its file system keeps stamps (to
// the nanosecond on Linux, to 100 ns on Windows), such as a save's stamp carried over from
// another machine.
[[nodiscard]] Result<void> SetLastWriteStamp(const std::string& path, const FileStamp& stamp);

}  // namespace platform
