#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Error.h"

// Profile files ("INI" files) with the rules of the Windows profile API: section and key
// names compare case-insensitively and trimmed, values are read trimmed and without
// enclosing quotes, and a write changes one line and keeps everything else of the file.
// Names and values are the file's own bytes (code page 932 for this program's files);
// parsing respects double-byte characters, whose second byte may look like "[", "]" or "\".
namespace platform {

// The value of the first matching key in the first matching section; empty when missing.
[[nodiscard]] std::optional<std::string> FindProfileValue(std::string_view content, std::string_view section,
                                            std::string_view key);

// The file content with the key set to value: the key's line is rewritten in place, a new
// key goes after the section's last entry, a new section goes at the end of the file.
[[nodiscard]] std::string SetProfileValue(std::string_view content, std::string_view section,
                            std::string_view key, std::string_view value);

// The same on a file. A missing file reads as empty and is created by a write; the file is
// replaced whole on each write.
[[nodiscard]] std::optional<std::string> ReadProfileValue(const std::string& path, std::string_view section,
                                             std::string_view key);
[[nodiscard]] bool WriteProfileValue(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value, Error* error);

}  // namespace platform
