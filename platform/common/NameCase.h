#pragma once

#include <string>
#include <string_view>
#include <vector>

// Names compared as Windows compares them, with letters' case aside; not part of the
// platform's interface. Windows has two rules for it, and so has this program: a file's name
// by every letter, a registry key's, a profile's section's or key's by its ASCII letters.
namespace platform::detail {

constexpr char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool StartsWithNoCase(std::string_view text, std::string_view start)
{
    if (text.size() < start.size())
        return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (AsciiLower(text[i]) != AsciiLower(start[i]))
            return false;
    }
    return true;
}

inline bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

// A profile's section or key name, in code page 932, with its single-byte letters in one
// case. Only those: the second byte of a double-byte character may be a letter's code ("ア"
// is 0x83 0x41), and folding it would make another character.
std::string FoldedProfileName(std::string_view name);

// A file's name, in UTF-8, with every letter in one case, by the letters' own rule whatever
// the user's locale. Bytes that are not UTF-8 stay distinct from every character.
std::u32string FoldedFileName(std::string_view name);

// The names of the folder's entries that equal name but for their letters' case (as
// FoldedFileName compares them), in byte order; none when the folder cannot be read.
std::vector<std::string> EntriesLike(const std::string& folder, const std::string& name);

}  // namespace platform::detail
