/*
 * Reads and rewrites settings whose values are code page 932 bytes, while callers work with UTF-8
 * text. Read takes the file in once, judges whether it can be rewritten without loss and returns a
 * Contents that answers from memory. TextFromStoredBytes and StoredBytes are the two directions of
 * the conversion. WriteStrings does not rely on an earlier Read: it loads the file afresh, sets
 * its entries and replaces the file once.
 */
#include "core/SettingsFile.h"

#include <algorithm>
#include <optional>

#include "core/Places.h"
#include "core/WholeNumber.h"
#include "platform/Encoding.h"
#include "platform/Files.h"

// The longest prefix of at most `limit` bytes that does not split a double-byte character.
static std::string CutCp932(const std::string& bytes, std::size_t limit)
{
    std::size_t end = 0;
    while (end < bytes.size()) {
        const std::size_t width =
            platform::IsCp932LeadByte(static_cast<unsigned char>(bytes[end])) ? 2 : 1;
        // With a limit of 2047 and only double-byte characters, the cut falls at 2046, because the
        // next character would end at 2048.
        if (end + width > limit)
            break;
        end += width;
    }
    // A lead byte at the very end still counts as two, so `end` can be one past the size.
    return bytes.substr(0, std::min(end, bytes.size()));
}

// Decoded a piece at a time, each ending between two characters, so that a large file is
// never held twice; a piece of single bytes below 0x80 is all characters as it is.
static bool AllCp932(const std::string& content)
{
    constexpr std::size_t Piece = 64 * 1024;
    const std::size_t size = content.size();
    std::size_t start = 0;
    while (start < size) {
        std::size_t at = std::min(start + Piece, size);
        // `start` is between two characters, so a low byte here cannot be the second half of one,
        // and without lead bytes the piece also ends between two.
        if (std::all_of(content.begin() + static_cast<std::ptrdiff_t>(start),
                        content.begin() + static_cast<std::ptrdiff_t>(at),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            start = at;
            continue;
        }
        // Walked again from `start`, because the fixed cut may split a character; a piece can so
        // be one byte longer than Piece.
        for (at = start; at < size && at - start < Piece;)
            at += platform::IsCp932LeadByte(static_cast<unsigned char>(content[at])) ? 2 : 1;
        at = std::min(at, size);
        // The bytes searched for are U+FFFD, the replacement character, in UTF-8.
        if (platform::Utf8FromCp932(std::string_view(content).substr(start, at - start)).find("\xEF\xBF\xBD") !=
            std::string::npos)
            return false;
        start = at;
    }
    return true;
}

SettingsFile::Contents SettingsFile::Read() const
{
    Contents read;
    if (!IsOpen())
        return read;
    auto content = platform::ReadWholeFile(path_);
    if (!content) {
        // A missing file leaves `whole_` true, so it counts as empty, not as damaged.
        if (platform::KindOf(platform::LinkedFile(path_)) != platform::EntryKind::Missing) {
            read.whole_ = false;
            read.unreadable_ = content.error();
        }
        return read;
    }
    read.whole_ = content->find('\0') == std::string::npos && AllCp932(*content);
    read.profile_ = platform::Profile(std::move(*content));
    // Text would cut such a value at MaxValueBytes, and storing the cut text would lose the rest.
    for (int slot = 1; slot <= SlotCount && read.whole_; ++slot) {
        for (const char* key : {"Name", "Comment"}) {
            const auto value = read.profile_.Find(SlotSection(slot), key);
            if (value && value->size() > MaxValueBytes)
                read.whole_ = false;
        }
    }
    return read;
}

std::string SettingsFile::Contents::Bytes(const std::string& section, const std::string& key) const
{
    return profile_.Find(section, key).value_or(std::string());
}

StoredText TextFromStoredBytes(const std::string& bytes)
{
    StoredText read{platform::Utf8FromCp932(bytes), std::nullopt};
    // Code page 932 has two codes for some characters, so even text that decodes well may encode
    // to other bytes.
    if (platform::Cp932FromUtf8(read.text) != bytes)
        read.asRead = bytes;
    return read;
}

StoredText SettingsFile::Contents::Text(const std::string& section, const std::string& key) const
{
    return TextFromStoredBytes(CutCp932(Bytes(section, key), MaxValueBytes));
}

HistoryLimits SettingsFile::Contents::Limits() const
{
    const auto positive = [&](const char* key, auto fallback) {
        // Starts at 0, which is never accepted, and has the default's own type, so that each limit
        // is parsed in its own range.
        decltype(fallback) value = 0;
        return ParseWhole(Bytes(OwnSection, key), value) && value > 0 ? value : fallback;
    };
    const HistoryLimits defaults;
    return {positive(HistoryVersionsKey, defaults.versions), positive(HistoryBytesKey, defaults.bytes)};
}

std::string StoredBytes(const StoredText& text)
{
    return text.asRead ? *text.asRead : platform::Cp932FromUtf8(text.text).value_or(std::string());
}

platform::Result<void> SettingsFile::WriteStrings(const std::vector<Entry>& entries) const
{
    if (!IsOpen())
        return platform::FoundError(platform::Action::Write, path_, platform::ErrorCode::NotFound);
    // Resolved once, so that the file read is the file replaced.
    const std::string file = platform::LinkedFile(path_);
    auto content = platform::ReadWholeFile(file);
    // Without this, a file that exists but cannot be read would be replaced by one holding only
    // the new entries.
    if (!content && platform::KindOf(file) != platform::EntryKind::Missing)
        return content.error();
    const bool existed = content.has_value();
    platform::Profile profile(existed ? std::move(*content) : std::string());
    for (const Entry& entry : entries)
        profile.Set(entry.section, entry.key, platform::QuotedProfileValue(entry.bytes));
    // A missing file is written even when no entry changed anything.
    if (existed && !profile.Changed())
        return platform::Done();
    return platform::WriteWholeFile(file, profile.Content());
}
