#include "core/SlotHistory.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "core/HexBytes.h"
#include "core/WholeNumber.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Trash.h"

using platform::Action;
using platform::ErrorCode;

namespace {

constexpr const char* RecordName = "record.txt";
constexpr const char* FirstLine = "QuilPik history 1";
// A record that could not be read, kept aside as "record-unreadable-<UTC moment>.txt".
constexpr const char* SetAsidePrefix = "record-unreadable-";

// A version file is named "<number>-<UTC moment>.dat", as in "00000012-20240506T090500Z.dat":
// the number orders the versions by when they left and is never given twice, the moment
// tells when a version left even without its record entry. The number has at least eight
// digits, and as many more as it grows to.
constexpr std::size_t NumberDigits = 8;
constexpr std::size_t MomentLength = 16;  // "20240506T090500Z"
constexpr const char* VersionExtension = ".dat";
// A record's lines are short; a longer one is damage, passed over without being held whole.
constexpr std::size_t MaxRecordLine = 64 * 1024;

struct VersionName {
    VersionNumber number;
    std::int64_t leftAt = 0;
};

// The number with leading zeros to the width.
std::string Padded(long long number, std::size_t width)
{
    const std::string digits = std::to_string(number);
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

std::string MomentOf(std::int64_t unixSeconds)
{
    using namespace std::chrono;
    const sys_seconds moment{seconds{unixSeconds}};
    const auto day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{moment - day};
    return Padded(int{date.year()}, 4) + Padded(unsigned{date.month()}, 2) + Padded(unsigned{date.day()}, 2) + "T" +
           Padded(time.hours().count(), 2) + Padded(time.minutes().count(), 2) + Padded(time.seconds().count(), 2) +
           "Z";
}

std::string NameFor(const VersionNumber& number, std::int64_t leftAt)
{
    return number.Padded(NumberDigits) + "-" + MomentOf(leftAt) + VersionExtension;
}

std::optional<VersionName> ParseName(std::string_view name)
{
    const std::string_view extension = VersionExtension;
    const auto dash = name.find('-');
    if (!name.ends_with(extension) || dash == std::string_view::npos ||
        name.size() != dash + 1 + MomentLength + extension.size())
        return std::nullopt;
    const auto number = VersionNumber::Parse(name.substr(0, dash));
    const std::string_view moment = name.substr(dash + 1, MomentLength);
    int year = 0;
    unsigned month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
    if (!number || moment[8] != 'T' || moment[15] != 'Z' || !ParseWhole(moment.substr(0, 4), year) ||
        !ParseWhole(moment.substr(4, 2), month) || !ParseWhole(moment.substr(6, 2), day) ||
        !ParseWhole(moment.substr(9, 2), hour) || !ParseWhole(moment.substr(11, 2), minute) ||
        !ParseWhole(moment.substr(13, 2), second))
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    if (!date.ok() || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    return VersionName{*number,
                       (sys_days{date}.time_since_epoch() + hours{hour} + minutes{minute} + seconds{second}) / 1s};
}

const char* ReasonWord(LeaveReason reason)
{
    switch (reason) {
    case LeaveReason::GameEnded: return "game";
    case LeaveReason::Pasted: return "paste";
    case LeaveReason::Imported: return "import";
    case LeaveReason::Deleted: return "delete";
    case LeaveReason::Restored: return "restore";
    case LeaveReason::Synced: return "sync";
    case LeaveReason::SyncConflict: return "sync-conflict";
    case LeaveReason::Unknown: break;
    }
    return "unknown";
}

LeaveReason ReasonOf(std::string_view word)
{
    for (const LeaveReason reason : {LeaveReason::GameEnded, LeaveReason::Pasted, LeaveReason::Imported,
                                     LeaveReason::Deleted, LeaveReason::Restored, LeaveReason::Synced,
                                     LeaveReason::SyncConflict}) {
        if (word == ReasonWord(reason))
            return reason;
    }
    return LeaveReason::Unknown;
}

// What the record says of the version files there are, entry by entry; a line that does
// not read whole (a record cut short, or damaged) tells nothing, and the others still count.
struct Record {
    bool unreadable = false;  // there, but not a record that can be read
    VersionNumber next;
    std::map<std::string, SlotHistory::Version> entries;  // by file name
};

void ReadRecordLine(const std::string& line, const std::set<std::string>& files, Record& record)
{
    std::istringstream fields(line);
    std::string word, id, leftAt, reason, kept, name, comment, rest;
    if (!(fields >> word))
        return;
    if (word == "next") {
        if (fields >> id && !(fields >> rest))
            if (const auto next = VersionNumber::Parse(id))
                record.next = std::max(record.next, *next);
        return;
    }
    // The other machine's name follows only where the sync is why, so that records written
    // before the sync read as they always did.
    std::string machine;
    if (word != "version" || !(fields >> id >> leftAt >> reason >> kept >> name >> comment) || !files.contains(id))
        return;
    if (!(fields >> machine))
        machine = "-";
    else if (fields >> rest)
        return;
    std::int64_t moment = 0;
    const auto nameBytes = BytesFromHex(name);
    const auto commentBytes = BytesFromHex(comment);
    const auto machineBytes = BytesFromHex(machine);
    if (!ParseWhole(leftAt, moment) || (kept != "kept" && kept != "-") || !nameBytes || !commentBytes ||
        !machineBytes)
        return;
    SlotHistory::Version version;
    version.id = id;
    version.leftAt = moment;
    version.reason = ReasonOf(reason);
    version.kept = kept == "kept";
    version.name = *nameBytes;
    version.comment = *commentBytes;
    version.machine = *machineBytes;
    version.described = true;
    record.entries[id] = std::move(version);
}

// Read in pieces, a line at a time, whatever the record's size; only the entries of the
// version files there are are held.
Record ReadRecord(const std::string& path, const std::set<std::string>& files)
{
    Record record;
    if (platform::KindOf(path) == platform::EntryKind::Missing)
        return record;
    std::string line;
    bool overlong = false;
    bool first = true;
    bool headed = false;
    const auto endOfLine = [&] {
        if (first)
            headed = !overlong && line == FirstLine;
        else if (headed && !overlong)
            ReadRecordLine(line, files, record);
        first = false;
        overlong = false;
        line.clear();
    };
    const auto take = [&](std::string_view piece) {
        while (!piece.empty()) {
            const auto end = piece.find('\n');
            const std::string_view part = piece.substr(0, end);
            if (!overlong && line.size() + part.size() > MaxRecordLine) {
                overlong = true;
                line.clear();
            }
            if (!overlong)
                line.append(part);
            if (end == std::string_view::npos)
                return;
            endOfLine();
            piece.remove_prefix(end + 1);
        }
    };
    // A last line without its line end was cut short: what is left in `line` tells nothing.
    if (!platform::ReadInPieces(path, take, std::numeric_limits<std::uint64_t>::max()) || !headed)
        record.unreadable = true;
    return record;
}

}  // namespace

SlotHistory::SlotHistory(std::string folder) : folder_(std::move(folder)) {}

platform::Result<void> SlotHistory::Sound() const
{
    for (const std::string& folder : {platform::FolderOf(folder_), folder_}) {
        switch (platform::KindOf(folder)) {
        case platform::EntryKind::Missing:
        case platform::EntryKind::Folder:
            break;
        case platform::EntryKind::Link:
            return platform::FoundError(Action::Open, folder, ErrorCode::IsLink);
        default:
            return platform::FoundError(Action::Open, folder, ErrorCode::NotAFolder);
        }
    }
    return platform::Done();
}

std::string SlotHistory::RecordFile() const
{
    return folder_ + platform::PathSeparator + RecordName;
}

// The folder's version files are the history, whatever their numbers; the record tells what
// it knows of them.
SlotHistory::Contents SlotHistory::Read() const
{
    if (!Sound())
        return {};
    std::vector<std::pair<VersionName, std::string>> files;
    std::set<std::string> names;
    for (std::string& name : platform::FileNamesIn(folder_).value_or(std::vector<std::string>())) {
        if (const auto parsed = ParseName(name)) {
            names.insert(name);
            files.emplace_back(*parsed, std::move(name));
        }
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.first.number != b.first.number ? a.first.number > b.first.number : a.second > b.second;
    });
    const Record record = ReadRecord(RecordFile(), names);
    Contents contents;
    contents.recordUnreadable = record.unreadable;
    // Past every number the record has given and every version file's: none is given twice.
    contents.next = files.empty() ? record.next : std::max(record.next, files.front().first.number.Next());
    for (const auto& [parsed, name] : files) {
        Version version;
        if (const auto entry = record.entries.find(name); entry != record.entries.end())
            version = entry->second;
        else
            version.leftAt = parsed.leftAt;
        version.id = name;
        version.file = folder_ + platform::PathSeparator + name;
        version.size = platform::FileSize(version.file).value_or(0);
        contents.versions.push_back(std::move(version));
    }
    return contents;
}

std::vector<SlotHistory::Version> SlotHistory::Versions() const
{
    return Read().versions;
}

std::optional<SlotHistory::Version> SlotHistory::Find(const std::string& id) const
{
    for (Version& version : Versions()) {
        if (version.id == id)
            return std::move(version);
    }
    return std::nullopt;
}

bool SlotHistory::HoldsRecordSetAside() const
{
    const auto names = platform::FileNamesIn(folder_).value_or(std::vector<std::string>());
    return std::any_of(names.begin(), names.end(), [](const std::string& name) { return name.starts_with(SetAsidePrefix); });
}

// Every version that the record describes, and the number the next one gets; written whole or
// not at all.
platform::Result<void> SlotHistory::WriteRecord(const Contents& contents) const
{
    if (contents.recordUnreadable && platform::KindOf(RecordFile()) == platform::EntryKind::File) {
        const std::string stem = folder_ + platform::PathSeparator + SetAsidePrefix +
                                 MomentOf(static_cast<std::int64_t>(std::time(nullptr)));
        std::string aside = stem + ".txt";
        for (int more = 2; platform::KindOf(aside) != platform::EntryKind::Missing; ++more)
            aside = stem + "-" + std::to_string(more) + ".txt";
        if (!platform::MoveFileReplacing(RecordFile(), aside))
            return platform::FoundError(Action::Replace, RecordFile(), ErrorCode::BadFormat);
    }
    std::ostringstream text;
    text << FirstLine << "\nnext " << contents.next.Digits() << "\n";
    // A version the record does not describe stays undescribed: an entry made up for it would
    // say it is unprotected.
    for (auto version = contents.versions.rbegin(); version != contents.versions.rend(); ++version) {
        if (!version->described)
            continue;
        text << "version " << version->id << ' ' << version->leftAt.value_or(0) << ' ' << ReasonWord(version->reason)
             << ' ' << (version->kept ? "kept" : "-") << ' ' << HexBytes(version->name) << ' '
             << HexBytes(version->comment);
        if (!version->machine.empty())
            text << ' ' << HexBytes(version->machine);
        text << "\n";
    }
    return platform::WriteWholeFile(RecordFile(), text.str());
}

// The record first, then the file: a stop in between leaves an entry without its file,
// which counts for nothing, and the save still in its slot.
platform::Result<SlotHistory::Kept> SlotHistory::Keep(const std::string& save, const LeavingSave& leaving,
                                                      SameBytes same) const
{
    if (auto sound = Sound(); !sound)
        return sound.error();
    Contents contents = Read();
    if (!contents.versions.empty()) {
        const Version& newest = contents.versions.front();
        // The save may be the newest version's very file, when a stop came between keeping it
        // and replacing it.
        const bool sameTexts = newest.name == leaving.name && newest.comment == leaving.comment;
        if (platform::SameEntry(save, newest.file) ||
            ((same == SameBytes::MakeNone || sameTexts) && platform::SameContent(save, newest.file))) {
            if (leaving.kept && !newest.kept) {
                if (auto protectedNow = SetKept(newest.id, true); !protectedNow)
                    return protectedNow.error();
            }
            return Kept{};
        }
    }
    if (auto made = platform::CreateFolders(folder_); !made)
        return made.error();

    Version version;
    version.leftAt = leaving.leftAt.value_or(static_cast<std::int64_t>(std::time(nullptr)));
    version.id = NameFor(contents.next, *version.leftAt);
    version.file = folder_ + platform::PathSeparator + version.id;
    version.reason = leaving.reason;
    version.name = leaving.name;
    version.comment = leaving.comment;
    version.machine = leaving.machine;
    version.kept = leaving.kept;
    version.described = true;
    contents.versions.insert(contents.versions.begin(), version);
    contents.next = contents.next.Next();
    auto recordBefore = platform::ReadWholeFile(RecordFile());
    const Kept kept{version.file, platform::KindOf(RecordFile()) != platform::EntryKind::Missing,
                    recordBefore ? std::optional<std::string>(std::move(*recordBefore)) : std::nullopt};
    platform::IgnoreFailure(WriteRecord(contents), "a version without its entry is listed all the same");

    // A second name costs no copy and keeps the save's bytes and last-write time as they are.
    if (platform::LinkFile(save, version.file)) {
        platform::FlushFolder(folder_);
    } else if (auto copied = platform::CopyFileReplacing(save, version.file); !copied) {
        Unkeep(kept);
        return copied.error();
    }
    return kept;
}

// The record as it was; one too large to hold loses the entry, and keeps the rest.
void SlotHistory::Unkeep(const Kept& kept) const
{
    if (kept.file.empty())
        return;
    platform::IgnoreFailure(platform::RemoveFile(kept.file), "a version left over is listed as it is");
    if (kept.recordBefore)
        platform::IgnoreFailure(platform::WriteWholeFile(RecordFile(), *kept.recordBefore), "an entry left over counts for nothing");
    else if (!kept.recordExisted)
        platform::IgnoreFailure(platform::RemoveFile(RecordFile()), "an entry left over counts for nothing");
    else
        platform::IgnoreFailure(WriteRecord(Read()), "an entry without its file counts for nothing");
}

platform::Result<void> SlotHistory::MoveOut(const std::string& id, const std::string& target) const
{
    if (auto sound = Sound(); !sound)
        return sound;
    const std::string file = folder_ + platform::PathSeparator + id;
    if (!ParseName(id) || !platform::FileExists(file))
        return platform::FoundError(Action::Open, file, ErrorCode::NotFound);
    // The slot's save may be this very file, when a stop came between keeping it and
    // replacing it: the slot holds the version already.
    if (platform::SameEntry(file, target))
        return platform::RemoveFile(file);
    if (platform::MoveFileReplacing(file, target))
        return platform::Done();
    if (auto copied = platform::CopyFileReplacing(file, target); !copied)
        return copied;
    platform::IgnoreFailure(platform::RemoveFile(file), "a copy that cannot go stays a version beside the slot's save");
    return platform::Done();
}

platform::Result<void> SlotHistory::SetKept(const std::string& id, bool kept) const
{
    if (auto sound = Sound(); !sound)
        return sound;
    Contents contents = Read();
    const auto version = std::find_if(contents.versions.begin(), contents.versions.end(),
                                      [&](const Version& each) { return each.id == id; });
    if (version == contents.versions.end())
        return platform::FoundError(Action::Open, folder_ + platform::PathSeparator + id, ErrorCode::NotFound);
    if (version->kept == kept)
        return platform::Done();
    version->kept = kept;
    version->described = true;
    return WriteRecord(contents);
}

// Protected versions count towards the limits but never go; nor does the newest, which
// the user has had no chance to protect. A version that cannot go is passed over.
void SlotHistory::Prune(const HistoryLimits& limits) const
{
    const Contents contents = Read();
    const std::vector<Version>& versions = contents.versions;
    // What a record that could not be read said of a version is not known: it may be protected.
    const bool protectionsUnknown = contents.recordUnreadable || HoldsRecordSetAside();
    std::size_t count = versions.size();
    std::uint64_t bytes = 0;
    for (const Version& version : versions)
        bytes += version.size;
    for (std::size_t at = versions.size(); at-- > 1;) {
        if (count <= static_cast<std::size_t>(limits.versions) && bytes <= limits.bytes)
            break;
        const Version& version = versions[at];
        if (version.kept || (protectionsUnknown && !version.described))
            continue;
        if (!platform::MoveToTrash(version.file) && !platform::RemoveFile(version.file))
            continue;
        --count;
        bytes -= version.size;
    }
}
