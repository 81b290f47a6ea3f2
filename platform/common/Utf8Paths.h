#pragma once

#include <filesystem>
#include <string>

// UTF-8 paths as the standard library takes them, and back; not part of the platform's
// interface.
namespace platform::detail {

inline std::filesystem::path FsPath(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace platform::detail
