#include "platform/ProfileFile.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Encoding.h"
#include "platform/Files.h"
#include "platform/common/TextAndPaths.h"

namespace platform {

namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view Crlf = "\r\n";

struct Line {
    std::size_t offset = 0;   // where the line starts in the content
    std::string_view text;    // without its line break
    std::string_view ending;  // "\r\n", "\n", "\r", or empty for a last line without one
};

// Lines end in CRLF, LF or a lone CR; a file may mix them.
std::vector<Line> SplitLines(std::string_view content)
{
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = std::min(content.find_first_of(Crlf, start), content.size());
        std::size_t next = end;
        if (next < content.size())
            next += content.compare(next, 2, Crlf) == 0 ? 2 : 1;
        lines.push_back(
            {start, content.substr(start, end - start), content.substr(end, next - end)});
        start = next;
    }
    return lines;
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

using detail::AsciiLower;

// Only single-byte letters fold: the second byte of a double-byte character may be a
// letter's code ("ア" is 0x83 0x41) and folding it would make a different character.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (IsCp932LeadByte(static_cast<unsigned char>(a[i]))) {
            if (a.substr(i, 2) != b.substr(i, 2))
                return false;
            ++i;
        } else if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// The name inside "[...]" of a trimmed line; nothing when the line is no section header
// (such a line then counts as an ordinary line of the section it stands in).
std::optional<std::string_view> HeaderName(std::string_view trimmed)
{
    if (trimmed.empty() || trimmed.front() != '[')
        return std::nullopt;
    for (std::size_t i = 1; i < trimmed.size(); ++i) {
        if (IsCp932LeadByte(static_cast<unsigned char>(trimmed[i])))
            ++i;
        else if (trimmed[i] == ']')
            return Trimmed(trimmed.substr(1, i - 1));
    }
    return std::nullopt;
}

std::string_view KeyOf(std::string_view trimmed)
{
    return Trimmed(trimmed.substr(0, trimmed.find('=')));
}

// A line without "=" is a key without a value: it reads as missing, as in Windows, and
// hides a later line of the same key.
std::optional<std::string_view> ValueOf(std::string_view trimmed)
{
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    const std::string_view value = Trimmed(trimmed.substr(equals + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

struct Place {
    std::optional<std::size_t> header;  // the first section of that name
    std::size_t lastEntry = 0;          // its last non-blank line (the header when none)
    std::optional<std::size_t> key;     // the first line of that key in it
};

// Only the first section of a name counts, for reading and for writing.
Place Locate(const std::vector<Line>& lines, std::string_view section, std::string_view key)
{
    const std::string_view wantedSection = Trimmed(section);
    const std::string_view wantedKey = Trimmed(key);
    Place place;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = Trimmed(lines[i].text);
        if (const auto name = HeaderName(text)) {
            if (inside)
                break;
            inside = SameName(*name, wantedSection);
            if (inside)
                place.header = place.lastEntry = i;
            continue;
        }
        if (!inside || text.empty())
            continue;
        place.lastEntry = i;
        if (text.front() != ';' && SameName(KeyOf(text), wantedKey)) {
            place.key = i;
            break;
        }
    }
    return place;
}

// New lines follow the file when all its lines end alike, CRLF otherwise.
std::string_view LineEndingFor(const std::vector<Line>& lines)
{
    std::string_view common;
    for (const Line& line : lines) {
        if (line.ending.empty())
            continue;
        if (common.empty())
            common = line.ending;
        else if (line.ending != common)
            return Crlf;
    }
    return common.empty() ? Crlf : common;
}

// A profile value lives on one line; a line break in it would start a new entry.
std::string OnOneLine(std::string_view value)
{
    std::string result(value);
    for (char& c : result) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return result;
}

// A missing file is an empty profile. A file that is there but cannot be read is not,
// so that a write never replaces content it could not see.
std::optional<std::string> ProfileContent(const std::string& path, Error* error)
{
    Error readError;
    if (auto content = ReadWholeFile(path, &readError))
        return content;
    if (FileExists(path)) {
        if (error)
            *error = std::move(readError);
        return std::nullopt;
    }
    return std::string();
}

}  // namespace

std::optional<std::string> FindProfileValue(std::string_view content, std::string_view section,
                                            std::string_view key)
{
    const std::vector<Line> lines = SplitLines(content);
    const Place place = Locate(lines, section, key);
    if (!place.key)
        return std::nullopt;
    const std::optional<std::string_view> value = ValueOf(Trimmed(lines[*place.key].text));
    if (!value)
        return std::nullopt;
    return std::string(*value);
}

std::string SetProfileValue(std::string_view content, std::string_view section,
                            std::string_view key, std::string_view value)
{
    const std::vector<Line> lines = SplitLines(content);
    const std::string_view ending = LineEndingFor(lines);
    const Place place = Locate(lines, section, key);
    const std::string entryValue = OnOneLine(value);

    std::string result;
    if (place.key) {
        const Line& line = lines[*place.key];
        result.append(content.substr(0, line.offset));
        result.append(KeyOf(Trimmed(line.text))).append("=").append(entryValue);
        result.append(content.substr(line.offset + line.text.size()));
        return result;
    }
    const std::string entry = std::string(Trimmed(key)) + "=" + entryValue;
    if (place.header) {
        const Line& last = lines[place.lastEntry];
        const std::size_t end = last.offset + last.text.size() + last.ending.size();
        result.append(content.substr(0, end));
        if (last.ending.empty())
            result.append(ending);
        result.append(entry).append(ending);
        result.append(content.substr(end));
        return result;
    }
    result.append(content);
    if (!lines.empty() && lines.back().ending.empty())
        result.append(ending);
    result.append("[").append(Trimmed(section)).append("]").append(ending);
    result.append(entry).append(ending);
    return result;
}

std::optional<std::string> ReadProfileValue(const std::string& path, std::string_view section,
                                             std::string_view key)
{
    const std::optional<std::string> content = ProfileContent(path, nullptr);
    if (!content)
        return std::nullopt;
    return FindProfileValue(*content, section, key);
}

bool WriteProfileValue(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value, Error* error)
{
    const std::optional<std::string> content = ProfileContent(path, error);
    if (!content)
        return false;
    return WriteWholeFile(path, SetProfileValue(*content, section, key, value), error);
}

}  // namespace platform
