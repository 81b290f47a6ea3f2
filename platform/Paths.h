#pragma once

// How paths are spelled on this system. Paths are UTF-8 everywhere inside the program.
namespace platform {

#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
// "C:\" is the longest root: a drive root keeps its separator.
inline constexpr unsigned MaxRootLength = 3;
#else
inline constexpr char PathSeparator = '/';
inline constexpr unsigned MaxRootLength = 1;
#endif

}  // namespace platform
