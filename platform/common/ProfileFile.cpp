#include "platform/ProfileFile.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Encoding.h"
#include "platform/Files.h"
#include "platform/common/NameCase.h"

namespace platform {

namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view Crlf = "\r\n";

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// Section and key names compare as the Windows profile functions compare them.
using detail::FoldedProfileName;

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
Result<std::string> ProfileContent(const std::string& path)
{
    auto content = ReadWholeFile(path);
    if (!content && !FileExists(path))
        return std::string();
    return content;
}

}  // namespace

Profile::Profile(std::string text) : content_(std::move(text))
{
    // New lines follow the file when all its lines end alike, CRLF otherwise.
    enum class Ending { None, Lf, Cr, Crlf };
    Ending common = Ending::None;
    bool mixed = false;
    const auto seen = [&](Ending ending) {
        if (common == Ending::None)
            common = ending;
        else if (ending != Ending::None && ending != common)
            mixed = true;
    };
    // Only the first section of a name counts, for reading and for writing; the lines of a
    // later one, and those before the first header, belong to none.
    Section* inside = nullptr;
    const char* const data = content_.data();
    const std::size_t size = content_.size();
    std::size_t start = 0;
    while (start < size) {
        // A run of empty lines ending in LF goes at once: a file may be made of nothing else.
        if (data[start] == '\n') {
            seen(Ending::Lf);
            while (start < size && data[start] == '\n')
                ++start;
            continue;
        }
        // Lines end in CRLF, LF or a lone CR; a file may mix them.
        std::size_t end = start;
        while (end < size && data[end] != '\r' && data[end] != '\n')
            ++end;
        std::size_t next = end;
        if (end < size) {
            const bool crlf = data[end] == '\r' && end + 1 < size && data[end + 1] == '\n';
            seen(crlf ? Ending::Crlf : data[end] == '\n' ? Ending::Lf : Ending::Cr);
            next += crlf ? 2 : 1;
        }
        const std::string_view text = end > start ? Trimmed(std::string_view(data + start, end - start)) : "";
        if (text.empty()) {
            start = next;
            continue;
        }
        if (const auto name = HeaderName(text)) {
            const auto [at, added] = sectionIndex_.try_emplace(FoldedProfileName(*name), sections_.size());
            inside = nullptr;
            if (added) {
                sections_.push_back({std::string(*name), next, {}, {}});
                inside = &sections_.back();
            }
        } else if (inside) {
            inside->end = next;
            if (text.front() != ';')
                inside->keys.try_emplace(FoldedProfileName(KeyOf(text)), KeyLine{start, end - start, false, std::nullopt});
        }
        start = next;
    }
    ending_ = mixed || common == Ending::None || common == Ending::Crlf ? Crlf
              : common == Ending::Lf                                   ? std::string_view("\n")
                                                                       : std::string_view("\r");
}

std::string_view Profile::LineOf(const Section& section, const KeyLine& line) const
{
    if (line.added)
        return section.added[line.offset];
    if (line.text)
        return *line.text;
    return std::string_view(content_).substr(line.offset, line.length);
}

std::optional<std::string> Profile::Find(std::string_view section, std::string_view key) const
{
    const auto found = sectionIndex_.find(FoldedProfileName(Trimmed(section)));
    if (found == sectionIndex_.end())
        return std::nullopt;
    const Section& place = sections_[found->second];
    const auto line = place.keys.find(FoldedProfileName(Trimmed(key)));
    if (line == place.keys.end())
        return std::nullopt;
    const std::optional<std::string_view> value = ValueOf(Trimmed(LineOf(place, line->second)));
    if (!value)
        return std::nullopt;
    return std::string(*value);
}

void Profile::Set(std::string_view section, std::string_view key, std::string_view value)
{
    const auto [found, newSection] = sectionIndex_.try_emplace(FoldedProfileName(Trimmed(section)), sections_.size());
    if (newSection)
        sections_.push_back({std::string(Trimmed(section)), std::nullopt, {}, {}});
    Section& place = sections_[found->second];
    const std::string entryValue = OnOneLine(value);
    const auto [line, newKey] = place.keys.try_emplace(FoldedProfileName(Trimmed(key)));
    KeyLine& keyLine = line->second;
    if (newKey) {
        keyLine = KeyLine{place.added.size(), 0, true, std::nullopt};
        place.added.push_back(std::string(Trimmed(key)) + "=" + entryValue);
        changed_ = true;
        return;
    }
    // A line is rewritten without the blanks around its key, which keeps its spelling.
    std::string rewritten = std::string(KeyOf(Trimmed(LineOf(place, keyLine)))) + "=" + entryValue;
    if (keyLine.added) {
        place.added[keyLine.offset] = std::move(rewritten);
        return;
    }
    if (rewritten != content_.substr(keyLine.offset, keyLine.length))
        changed_ = true;
    keyLine.text = std::move(rewritten);
}

std::string Profile::Content() const
{
    // What the sets put in, by where it goes in the content; added entries go at the end of
    // their section's line, before a rewritten line that starts there.
    struct Change {
        std::size_t offset;
        std::size_t length;  // of the content it takes the place of
        const KeyLine* line;
        const Section* section;
    };
    std::vector<Change> changes;
    std::size_t extra = 0;
    for (const Section& section : sections_) {
        if (section.end && !section.added.empty())
            changes.push_back({*section.end, 0, nullptr, &section});
        for (const auto& [name, line] : section.keys) {
            if (!line.added && line.text) {
                changes.push_back({line.offset, line.length, &line, &section});
                extra += line.text->size();
            }
        }
        extra += section.name.size() + 4;
        for (const std::string& entry : section.added)
            extra += entry.size() + ending_.size();
    }
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.line == nullptr && b.line != nullptr;
    });

    std::string result;
    result.reserve(content_.size() + extra);
    // A last line without a line break gets one before anything goes after it.
    const auto endLine = [&] {
        if (!result.empty() && result.back() != '\r' && result.back() != '\n')
            result.append(ending_);
    };
    const auto addEntries = [&](const Section& section) {
        for (const std::string& entry : section.added)
            result.append(entry).append(ending_);
    };
    std::size_t copied = 0;
    for (const Change& change : changes) {
        result.append(content_, copied, change.offset - copied);
        copied = change.offset + change.length;
        if (change.line) {
            result.append(*change.line->text);
        } else {
            endLine();
            addEntries(*change.section);
        }
    }
    result.append(content_, copied);
    for (const Section& section : sections_) {
        if (section.end)
            continue;
        endLine();
        result.append("[").append(section.name).append("]").append(ending_);
        addEntries(section);
    }
    return result;
}

std::optional<std::string> FindProfileValue(std::string_view content, std::string_view section,
                                            std::string_view key)
{
    return Profile(std::string(content)).Find(section, key);
}

std::string SetProfileValue(std::string_view content, std::string_view section,
                            std::string_view key, std::string_view value)
{
    Profile profile{std::string(content)};
    profile.Set(section, key, value);
    return profile.Content();
}

std::string QuotedProfileValue(std::string_view value)
{
    const bool blankAtAnEnd =
        !value.empty() && (Blanks.find(value.front()) != std::string_view::npos ||
                           Blanks.find(value.back()) != std::string_view::npos);
    if (blankAtAnEnd || ValueOf("=" + std::string(value)) != value)
        return "\"" + std::string(value) + "\"";
    return std::string(value);
}

Result<std::optional<std::string>> ReadProfileValue(const std::string& path, std::string_view section,
                                                    std::string_view key)
{
    const Result<std::string> content = ProfileContent(path);
    if (!content)
        return content.error();
    return FindProfileValue(*content, section, key);
}

Result<void> WriteProfileValue(const std::string& path, std::string_view section, std::string_view key,
                               std::string_view value)
{
    const Result<std::string> content = ProfileContent(path);
    if (!content)
        return content.error();
    return WriteWholeFile(path, SetProfileValue(*content, section, key, value));
}

}  // namespace platform
