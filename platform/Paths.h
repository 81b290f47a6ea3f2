#pragma once

#include <string>
#include <string_view>

// How paths are spelled on this system, and the one rule for their separators. Paths are
// UTF-8 everywhere inside the program, in which a separator byte never stands inside a
// multi-byte character.
namespace platform {

#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
// What counts as a separator: the program writes "\", and Windows takes "/" as well.
inline constexpr std::string_view PathSeparators = "\\/";
// "C:\" is the longest root: a drive root keeps its separator.
inline constexpr unsigned MaxRootLength = 3;
#else
inline constexpr char PathSeparator = '/';
inline constexpr std::string_view PathSeparators = "/";
inline constexpr unsigned MaxRootLength = 1;
#endif

// The path with a separator at its end (an empty path gives a lone separator).
[[nodiscard]] std::string WithSlash(const std::string& path);

// The path without the separators at its end; a root keeps its own.
[[nodiscard]] std::string WithoutSlash(const std::string& path);

// The folder that holds path: what stands before its last separator, without that separator
// unless it is a root's ("/", "C:\"); "." (the working folder) when path has no separator.
[[nodiscard]] std::string FolderOf(const std::string& path);

// What follows the last separator; the whole path when it has none.
[[nodiscard]] std::string NameOf(const std::string& path);

}  // namespace platform
