// Profile files as they come: any bytes, any line ends. The first bytes of the input pick
// a section, a key and the length of a value; the value and then the file content follow.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Check.h"
#include "platform/ProfileFile.h"

namespace {

// Names as the program writes them, and double-byte ones whose second byte is "[", "]",
// "\" or a letter.
constexpr std::array<std::string_view, 7> Sections = {
    "P1", "P8", "Settings", "\x95\x5C", "\x83\x41", "\x81\x5B\x81\x5D", "P\x83\x5D"};
constexpr std::array<std::string_view, 4> Keys = {"Name", "Comment", "\x95\x5C", "key 2"};

// What the reader gives back for a value written with SetProfileValue.
std::string AsRead(std::string_view value)
{
    std::string text(value);
    for (char& c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::size_t sectionIndex = data[0] % Sections.size();
    const std::string_view section = Sections[sectionIndex];
    const std::string_view key = Keys[data[1] % Keys.size()];
    const std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
    const std::string_view value = rest.substr(0, data[2]);
    const std::string_view content = rest.substr(value.size());

    const std::string written = platform::SetProfileValue(content, section, key, value);
    Check(platform::FindProfileValue(written, section, key) == AsRead(value),
          "a written value reads back");

    for (std::size_t other = 0; other < Sections.size(); ++other) {
        if (other == sectionIndex)
            continue;
        for (const std::string_view otherKey : Keys) {
            Check(platform::FindProfileValue(content, Sections[other], otherKey) ==
                      platform::FindProfileValue(written, Sections[other], otherKey),
                  "a write keeps the other sections");
        }
    }
    return 0;
}
