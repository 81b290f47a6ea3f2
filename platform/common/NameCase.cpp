/*
 * Folds names so that two spellings differing only in case become equal, and finds a folder's
 * entries that way. Profile names fold byte by byte in code page 932, file names character by
 * character from UTF-8. EntriesLike folds both sides with FoldedFileName, so the folded form
 * serves for comparing and the entries keep their own spelling.
 */
#include "platform/common/NameCase.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <locale>
#include <stdexcept>

#include "platform/Encoding.h"
#include "platform/common/FolderEntries.h"
#include "platform/common/Utf8Paths.h"

namespace platform::detail {

std::string FoldedProfileName(std::string_view name)
{
    std::string folded(name);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        // Steps over the second byte unchanged; a lead byte that ends the name just ends the loop.
        if (IsCp932LeadByte(static_cast<unsigned char>(folded[i])))
            ++i;
        else
            folded[i] = AsciiLower(folded[i]);
    }
    return folded;
}

std::u32string FoldedFileName(std::string_view name)
{
    // The letters' case mapping of C.UTF-8 where the system has it; elsewhere (Windows, whose
    // file system finds a name in any case itself) the C library's.
    static const std::locale letters = [] {
        // The constructor throws where the system lacks this locale. The choice is made once, at
        // the first call.
        try {
            return std::locale("C.UTF-8");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    const auto& cases = std::use_facet<std::ctype<wchar_t>>(letters);
    const auto& utf8 = std::use_facet<std::codecvt<char32_t, char8_t, std::mbstate_t>>(std::locale::classic());
    std::u32string folded;
    const char8_t* at = reinterpret_cast<const char8_t*>(name.data());
    const char8_t* const end = at + name.size();
    while (at < end) {
        std::mbstate_t state{};
        char32_t character = 0;
        const char8_t* next = at;
        char32_t* written = &character;
        // There is room for one character, so each call converts at most one. If written has not
        // moved, the bytes at this place are malformed or cut off.
        utf8.in(state, at, end, next, &character, &character + 1, written);
        if (written == &character) {
            // Byte 0xFF becomes 0x1100FF, above the last code point 0x10FFFF. Moving on by one
            // byte lets decoding resume at the next valid character.
            folded += static_cast<char32_t>(0x110000 + *at++);  // past every character
            continue;
        }
        // Where wchar_t has 16 bits, a character above 0xFFFF does not fit toupper and stays as it
        // is.
        const bool wide = character <= static_cast<char32_t>(WCHAR_MAX);
        folded += wide ? static_cast<char32_t>(cases.toupper(static_cast<wchar_t>(character))) : character;
        at = next;
    }
    return folded;
}

std::vector<std::string> EntriesLike(const std::string& folder, const std::string& name)
{
    const std::u32string wanted = FoldedFileName(name);
    std::vector<std::string> like;
    for (FolderEntry& entry : FolderEntries(folder).value_or(std::vector<FolderEntry>())) {
        if (FoldedFileName(entry.name) == wanted)
            like.push_back(std::move(entry.name));
    }
    // A listing has no fixed order; sorting makes PathIgnoringCase, which takes the first, choose
    // the same entry each time.
    std::sort(like.begin(), like.end());
    return like;
}

}  // namespace platform::detail
