#include "core/SlotHistory.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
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

// A version file is named "<number>-<UTC moment>.dat", as in "00000012-20240506T090500Z.dat":
// the number orders the versions by when they left and is never given twice, the moment
// tells when a version left even without its record entry.
constexpr std::size_t NumberDigits = 8;
constexpr std::size_t MomentLength = 16;  // "20240506T090500Z"
constexpr const char* VersionExtension = ".dat";

struct VersionName {
    std::uint64_t number = 0;
    std::int64_t leftAt = 0;
};

// The number with leading zeros to the width.
std::string Padded(long long number, std::size_t width)
{
    const std::string digits = std::to_string(number);
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

std::string NameFor(std::uint64_t number, std::int64_t leftAt)
{
    using namespace std::chrono;
    const sys_seconds moment{seconds{leftAt}};
    const auto day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{moment - day};
    return Padded(static_cast<long long>(number), NumberDigits) + "-" + Padded(int{date.year()}, 4) +
           Padded(unsigned{date.month()}, 2) + Padded(unsigned{date.day()}, 2) + "T" + Padded(time.hours().count(), 2) +
           Padded(time.minutes().count(), 2) + Padded(time.seconds().count(), 2) + "Z" + VersionExtension;
}

std::optional<VersionName> ParseName(std::string_view name)
{
    const std::string_view extension = VersionExtension;
    if (name.size() != NumberDigits + 1 + MomentLength + extension.size() || name[NumberDigits] != '-' ||
        !name.ends_with(extension))
        return std::nullopt;
    const std::string_view moment = name.substr(NumberDigits + 1, MomentLength);
    VersionName parsed;
    int year = 0;
    unsigned month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
    if (!ParseWhole(name.substr(0, NumberDigits), parsed.number) || moment[8] != 'T' || moment[15] != 'Z' ||
        !ParseWhole(moment.substr(0, 4), year) || !ParseWhole(moment.substr(4, 2), month) ||
        !ParseWhole(moment.substr(6, 2), day) || !ParseWhole(moment.substr(9, 2), hour) ||
        !ParseWhole(moment.substr(11, 2), minute) || !ParseWhole(moment.substr(13, 2), second))
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    if (!date.ok() || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    parsed.leftAt = (sys_days{date}.time_since_epoch() + hours{hour} + minutes{minute} + seconds{second}) / 1s;
    return parsed;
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

// What the record says, entry by entry; a line that does not read whole (a record cut
// short, or damaged) tells nothing, and the others still count.
struct Record {
    std::uint64_t next = 1;
    std::map<std::string, SlotHistory::Version> entries;  // by file name
};

Record ReadRecord(const std::string& path)
{
    Record record;
    auto content = platform::ReadWholeFile(path, nullptr);
    if (!content)
        return record;
    // A last line without its line end was cut short.
    content->erase(content->rfind('\n') == std::string::npos ? 0 : content->rfind('\n') + 1);
    std::istringstream lines(*content);
    std::string line;
    if (!std::getline(lines, line) || line != FirstLine)
        return record;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string word, id, leftAt, reason, kept, name, comment, rest;
        if (!(fields >> word))
            continue;
        if (word == "next") {
            std::uint64_t next = 0;
            if (fields >> id && !(fields >> rest) && ParseWhole(id, next))
                record.next = std::max(record.next, next);
            continue;
        }
        // The other machine's name follows only where the sync is why, so that records
        // written before the sync read as they always did.
        SlotHistory::Version version;
        std::string machine;
        if (word != "version" || !(fields >> id >> leftAt >> reason >> kept >> name >> comment) || !ParseName(id))
            continue;
        if (!(fields >> machine))
            machine = "-";
        else if (fields >> rest)
            continue;
        std::int64_t moment = 0;
        const auto nameBytes = BytesFromHex(name);
        const auto commentBytes = BytesFromHex(comment);
        const auto machineBytes = BytesFromHex(machine);
        if (!ParseWhole(leftAt, moment) || (kept != "kept" && kept != "-") || !nameBytes || !commentBytes ||
            !machineBytes)
            continue;
        version.id = id;
        version.leftAt = moment;
        version.reason = ReasonOf(reason);
        version.kept = kept == "kept";
        version.name = *nameBytes;
        version.comment = *commentBytes;
        version.machine = *machineBytes;
        record.entries[id] = std::move(version);
    }
    return record;
}

}  // namespace

SlotHistory::SlotHistory(std::string folder) : folder_(std::move(folder)) {}

std::string SlotHistory::RecordFile() const
{
    return folder_ + platform::PathSeparator + RecordName;
}

// The folder's version files are the history; the record tells what it knows of them.
std::vector<SlotHistory::Version> SlotHistory::Versions() const
{
    const Record record = ReadRecord(RecordFile());
    std::vector<std::pair<std::uint64_t, Version>> found;
    for (const std::string& name : platform::FileNamesIn(folder_)) {
        const auto parsed = ParseName(name);
        if (!parsed)
            continue;
        Version version;
        if (const auto entry = record.entries.find(name); entry != record.entries.end())
            version = entry->second;
        else
            version.leftAt = parsed->leftAt;
        version.id = name;
        version.file = folder_ + platform::PathSeparator + name;
        version.size = platform::FileSize(version.file).value_or(0);
        found.emplace_back(parsed->number, std::move(version));
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second.id > b.second.id;
    });
    std::vector<Version> versions;
    for (auto& [number, version] : found)
        versions.push_back(std::move(version));
    return versions;
}

std::optional<SlotHistory::Version> SlotHistory::Find(const std::string& id) const
{
    for (Version& version : Versions()) {
        if (version.id == id)
            return std::move(version);
    }
    return std::nullopt;
}

// Past every number the record has given and every version file's: a number is never given twice.
std::uint64_t SlotHistory::NextNumber(const std::vector<Version>& versions) const
{
    std::uint64_t next = ReadRecord(RecordFile()).next;
    for (const Version& version : versions)
        next = std::max(next, ParseName(version.id)->number + 1);
    return next;
}

// Every version that is there, and the number the next one gets; written whole or not at all.
bool SlotHistory::WriteRecord(const std::vector<Version>& versions, std::uint64_t next, platform::Error* error) const
{
    std::ostringstream text;
    text << FirstLine << "\nnext " << next << "\n";
    for (auto version = versions.rbegin(); version != versions.rend(); ++version) {
        text << "version " << version->id << ' ' << version->leftAt.value_or(0) << ' ' << ReasonWord(version->reason)
             << ' ' << (version->kept ? "kept" : "-") << ' ' << HexBytes(version->name) << ' '
             << HexBytes(version->comment);
        if (!version->machine.empty())
            text << ' ' << HexBytes(version->machine);
        text << "\n";
    }
    return platform::WriteWholeFile(RecordFile(), text.str(), error);
}

// The record first, then the file: a stop in between leaves an entry without its file,
// which counts for nothing, and the save still in its slot.
bool SlotHistory::Keep(const std::string& save, const LeavingSave& leaving, Kept* kept,
                       platform::Error* error) const
{
    *kept = {};
    std::vector<Version> versions = Versions();
    if (!versions.empty() &&
        (platform::SameEntry(save, versions.front().file) || platform::SameContent(save, versions.front().file)))
        return !leaving.kept || SetKept(versions.front().id, true, error);
    if (!platform::CreateFolders(folder_, error))
        return false;

    const std::uint64_t number = NextNumber(versions);
    Version version;
    version.leftAt = static_cast<std::int64_t>(std::time(nullptr));
    version.id = NameFor(number, *version.leftAt);
    version.file = folder_ + platform::PathSeparator + version.id;
    version.reason = leaving.reason;
    version.name = leaving.name;
    version.comment = leaving.comment;
    version.machine = leaving.machine;
    version.kept = leaving.kept;
    versions.insert(versions.begin(), version);
    Kept keeping{version.file, platform::ReadWholeFile(RecordFile(), nullptr)};
    static_cast<void>(WriteRecord(versions, number + 1, nullptr));

    // A second name costs no copy and keeps the save's bytes and last-write time as they are.
    if (platform::LinkFile(save, version.file, nullptr)) {
        platform::FlushFolder(folder_);
    } else if (!platform::CopyFileReplacing(save, version.file, error)) {
        Unkeep(keeping);
        return false;
    }
    *kept = std::move(keeping);
    return true;
}

void SlotHistory::Unkeep(const Kept& kept) const
{
    if (kept.file.empty())
        return;
    static_cast<void>(platform::RemoveFile(kept.file, nullptr));
    if (kept.recordBefore)
        static_cast<void>(platform::WriteWholeFile(RecordFile(), *kept.recordBefore, nullptr));
    else
        static_cast<void>(platform::RemoveFile(RecordFile(), nullptr));
}

// Its record entry is left behind: without its file it counts for nothing.
bool SlotHistory::MoveOut(const std::string& id, const std::string& target, platform::Error* error) const
{
    const std::string file = folder_ + platform::PathSeparator + id;
    if (!ParseName(id) || !platform::FileExists(file)) {
        if (error)
            *error = platform::FoundError(Action::Open, file, ErrorCode::NotFound);
        return false;
    }
    // The slot's save may be this very file, when a stop came between keeping it and
    // replacing it: the slot holds the version already.
    if (platform::SameEntry(file, target))
        return platform::RemoveFile(file, error);
    if (platform::MoveFileReplacing(file, target))
        return true;
    if (!platform::CopyFileReplacing(file, target, error))
        return false;
    // A copy that cannot go stays a version beside the slot's save.
    static_cast<void>(platform::RemoveFile(file, nullptr));
    return true;
}

bool SlotHistory::SetKept(const std::string& id, bool kept, platform::Error* error) const
{
    std::vector<Version> versions = Versions();
    const auto version =
        std::find_if(versions.begin(), versions.end(), [&](const Version& each) { return each.id == id; });
    if (version == versions.end()) {
        if (error)
            *error = platform::FoundError(Action::Open, folder_ + platform::PathSeparator + id, ErrorCode::NotFound);
        return false;
    }
    if (version->kept == kept)
        return true;
    version->kept = kept;
    return WriteRecord(versions, NextNumber(versions), error);
}

// Protected versions count towards the limits but never go; nor does the newest, which
// the user has had no chance to protect. A version that cannot go is passed over.
void SlotHistory::Prune(const HistoryLimits& limits) const
{
    const std::vector<Version> versions = Versions();
    std::size_t count = versions.size();
    std::uint64_t bytes = 0;
    for (const Version& version : versions)
        bytes += version.size;
    for (std::size_t at = versions.size(); at-- > 1;) {
        if (count <= static_cast<std::size_t>(limits.versions) && bytes <= limits.bytes)
            break;
        const Version& version = versions[at];
        if (version.kept)
            continue;
        if (!platform::MoveToTrash(version.file, nullptr) && !platform::RemoveFile(version.file, nullptr))
            continue;
        --count;
        bytes -= version.size;
    }
}
