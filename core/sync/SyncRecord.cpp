/*
 * Writes a SyncRecord as lines of text and reads it back, treating the text as outside input.
 * ParseRecord checks the size and splits the text into lines, ReadLines takes the heading lines,
 * and ReadSlot takes one line for each slot. The writing and reading functions share one order of
 * fields, so a change to one side needs the same change to the other. The readers fill the record
 * as they go, and ParseRecord drops it when one of them fails. The digest of name and comment that
 * slots are compared by is made here too.
 */
#include "core/sync/SyncRecord.h"

#include <sstream>
#include <vector>

#include "core/HexBytes.h"
#include "core/SettingsFile.h"
#include "core/WholeNumber.h"
#include "core/sync/RemoteLayout.h"
#include "platform/ContentHash.h"

namespace {

constexpr std::string_view FirstLine = "QuilPik sync record 1";
// Moments and stamps beyond this many seconds (some 35,000 years) are no real moments.
constexpr std::int64_t LatestMoment = std::int64_t{1} << 40;

std::vector<std::string_view> Fields(std::string_view line)
{
    // Two spaces in a row give an empty field between them ("a  b" gives three), so stray spaces
    // upset the field counts that the callers check.
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t space = line.find(' ', start);
        fields.push_back(line.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos)
            return fields;
        start = space + 1;
    }
}

bool ReadMoment(std::string_view text, std::int64_t& moment)
{
    return ParseWhole(text, moment) && moment >= -LatestMoment && moment <= LatestMoment;
}

// Text that can be read aloud in a message: UTF-8 without control characters.
bool IsShowable(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The top bits of the first byte give the length of the character; a continuation byte
        // (0x80 to 0xBF) in first place gets 0 and is refused.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || at + length > text.size() || lead < 0x20 || lead == 0x7F || lead == 0xC0 || lead == 0xC1 ||
            lead > 0xF4)
            return false;
        // The mask keeps the payload bits of the first byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. E3 81 82 starts with 0x3, becomes 0xC1 and ends as 0x3042.
        std::uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t next = 1; next < length; ++next) {
            const auto byte = static_cast<unsigned char>(text[at + next]);
            if ((byte >> 6) != 0x2)
                return false;
            point = (point << 6) | (byte & 0x3F);
        }
        // The smallest code point that needs each length, indexed by length. E0 80 AF decodes to
        // 0x2F, below 0x800, so this overlong form is refused.
        static constexpr std::uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
        // Besides overlong forms, this refuses values past the end of Unicode, surrogates, and the
        // control characters from 0x80 to 0x9F.
        if (point < Least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF) ||
            (point >= 0x80 && point < 0xA0))
            return false;
        at += length;
    }
    return true;
}

// A name or comment that the settings file can take back: one line, no longer than a read
// of the file gives back.
std::optional<std::string> StorableText(std::string_view hex)
{
    auto bytes = BytesFromHex(hex);
    // The length 3 is given because the string would otherwise end before its zero byte, and zero
    // bytes would not be looked for.
    if (!bytes || bytes->size() > SettingsFile::MaxValueBytes ||
        bytes->find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        return std::nullopt;
    return bytes;
}

// Gives two fields whether or not there is a base, so the number of fields in a slot line depends
// on its kind alone.
std::string BaseText(const std::optional<SlotKey>& base)
{
    if (!base)
        return "none none";
    return (base->hash.empty() ? "-" : base->hash) + " " + base->texts;
}

bool ReadBase(std::string_view hash, std::string_view texts, std::optional<SlotKey>& base)
{
    if (hash == "none" && texts == "none") {
        base.reset();
        return true;
    }
    // A lone "none" fails here, as it is not hexadecimal: a base is there with both its parts or
    // not at all.
    if (!(hash == "-" || IsHexDigits(hash, HashLength)) || !IsHexDigits(texts, HashLength))
        return false;
    base = SlotKey{hash == "-" ? std::string() : std::string(hash), std::string(texts)};
    return true;
}

std::string SlotLine(int n, const PublishedSlot& slot)
{
    std::ostringstream line;
    line << "slot " << n << ' ';
    switch (slot.kind) {
    case PublishedSlot::Kind::None:
        line << "none";
        break;
    case PublishedSlot::Kind::Empty:
        line << "empty " << slot.since << ' ' << BaseText(slot.base);
        break;
    case PublishedSlot::Kind::Save:
        line << "save " << slot.since << ' ' << BaseText(slot.base) << ' ' << slot.hash << ' ' << slot.size << ' '
             << slot.lastWrite.seconds << ' ' << slot.lastWrite.nanoseconds << ' ' << HexBytes(slot.name) << ' '
             << HexBytes(slot.comment);
        break;
    }
    return line.str();
}

bool ReadSlot(const std::vector<std::string_view>& fields, int n, PublishedSlot& slot)
{
    // The size is tested before the fields are indexed. The number must be the one expected, which
    // holds the slots to their order and rules out doubles.
    if (fields.size() < 3 || fields[0] != "slot" || fields[1] != std::to_string(n))
        return false;
    if (fields[2] == "none") {
        slot = {};
        return fields.size() == 3;
    }
    if (fields[2] == "empty") {
        slot.kind = PublishedSlot::Kind::Empty;
        return fields.size() == 6 && ReadMoment(fields[3], slot.since) && ReadBase(fields[4], fields[5], slot.base);
    }
    slot.kind = PublishedSlot::Kind::Save;
    // The count of 12 is tested before the later fields are touched, and the order of these tests
    // keeps it so. A size above MaxSaveBytes fails the whole record, not just this slot.
    if (fields[2] != "save" || fields.size() != 12 || !ReadMoment(fields[3], slot.since) ||
        !ReadBase(fields[4], fields[5], slot.base) || !IsHexDigits(fields[6], HashLength) ||
        !ParseWhole(fields[7], slot.size) || slot.size > MaxSaveBytes ||
        !ReadMoment(fields[8], slot.lastWrite.seconds) || !ParseWhole(fields[9], slot.lastWrite.nanoseconds) ||
        slot.lastWrite.nanoseconds < 0 || slot.lastWrite.nanoseconds > 999999999)
        return false;
    slot.hash = fields[6];
    const auto name = StorableText(fields[10]);
    const auto comment = StorableText(fields[11]);
    if (!name || !comment)
        return false;
    slot.name = *name;
    slot.comment = *comment;
    return true;
}

// The record's lines after the first, each read by its own part of the layout.
bool ReadLines(const std::vector<std::string_view>& lines, const std::string& machine, SyncRecord& record)
{
    // Five heading lines, one line for each slot and "end": with 8 slots, exactly 14 lines. The
    // indexes below rely on this count.
    if (lines.size() != 5 + SlotCount + 1 || lines[0] != FirstLine || lines.back() != "end")
        return false;
    const auto id = Fields(lines[1]);
    const auto name = Fields(lines[2]);
    const auto written = Fields(lines[3]);
    const auto inUse = Fields(lines[4]);
    // The id must be that of the machine the caller asked for, so a record lying under another
    // machine's id is refused.
    if (id.size() != 2 || id[0] != "machine" || id[1] != machine || name.size() != 2 || name[0] != "name" ||
        written.size() != 2 || written[0] != "written" || !ReadMoment(written[1], record.written) ||
        inUse.size() != 3 || inUse[0] != "in-use")
        return false;
    record.machine = machine;
    const auto nameBytes = BytesFromHex(name[1]);
    if (!nameBytes || nameBytes->empty() || nameBytes->size() > MaxMachineNameBytes || !IsShowable(*nameBytes))
        return false;
    record.name = *nameBytes;
    // Two dashes together mean that no slot is played; otherwise both fields must hold valid
    // numbers.
    if (inUse[1] != "-" || inUse[2] != "-") {
        InUse playing;
        if (!ParseWhole(inUse[1], playing.slot) || playing.slot < 1 || playing.slot > SlotCount ||
            !ReadMoment(inUse[2], playing.since))
            return false;
        record.inUse = playing;
    }
    for (int n = 1; n <= SlotCount; ++n) {
        if (!ReadSlot(Fields(lines[static_cast<std::size_t>(4 + n)]), n, record.Slot(n)))
            return false;
    }
    return true;
}

}  // namespace

std::string TextsDigest(const std::string& name, const std::string& comment)
{
    // The length in front keeps the border between the two texts: "ab" with "c" gives "2:abc", but
    // "a" with "bc" gives "1:abc". Other machines compare these digests, so a change of this form
    // would make unchanged slots look different.
    return platform::Sha256Of(std::to_string(name.size()) + ":" + name + comment);
}

std::optional<SlotKey> PublishedSlot::Key() const
{
    switch (kind) {
    case Kind::None:
        return std::nullopt;
    case Kind::Empty:
        // The digest of two empty texts, not an empty string, so the key of an empty slot has the
        // same form as that of a save and can be written as a base.
        return SlotKey{{}, TextsDigest({}, {})};
    case Kind::Save:
        return SlotKey{hash, TextsDigest(name, comment)};
    }
    return std::nullopt;
}

std::string RecordText(const SyncRecord& record)
{
    std::ostringstream text;
    text << FirstLine << "\nmachine " << record.machine << "\nname " << HexBytes(record.name) << "\nwritten "
         << record.written << "\nin-use ";
    if (record.inUse)
        text << record.inUse->slot << ' ' << record.inUse->since;
    else
        text << "- -";
    text << '\n';
    for (int n = 1; n <= SlotCount; ++n)
        text << SlotLine(n, record.Slot(n)) << '\n';
    text << "end\n";
    return text.str();
}

platform::Result<SyncRecord> ParseRecord(std::string_view text, const std::string& machine)
{
    // Refused by size before the text is split, so an oversized one costs no further work.
    if (text.size() > MaxRecordBytes)
        return platform::FoundError(platform::Action::Read, {}, platform::ErrorCode::TooLarge);
    SyncRecord record;
    std::vector<std::string_view> lines;
    const bool whole = text.ends_with('\n');
    // The last line feed is taken off so that splitting does not yield an empty line after "end".
    // Text without one, empty text included, skips the loop and fails below.
    text.remove_suffix(whole ? 1 : 0);
    for (std::size_t start = 0; whole;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (!whole || !ReadLines(lines, machine, record))
        return platform::FoundError(platform::Action::Read, {}, platform::ErrorCode::BadFormat);
    return record;
}
