/*
 * Moves the conflict copies that a sync left in the slot folders into the history of their slot. A
 * copy is recognised by its file name alone, which also gives the device and the local time; that
 * time is turned into a moment before the copy is stored.
 */
#include "core/ConflictCopies.h"

#include <chrono>

#include "core/SaveMover.h"
#include "core/WholeNumber.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

// Folds ASCII letters only, whatever the locale; other bytes have to match exactly.
bool SameLetters(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t at = 0; at < a.size(); ++at) {
        if (lower(a[at]) != lower(b[at]))
            return false;
    }
    return true;
}

bool IsDeviceId(std::string_view id)
{
    if (id.empty() || id.size() > 64)
        return false;
    for (const char c : id) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Reads the clock's fields as if they were UTC, so that two local times can be subtracted in
// seconds. The result is not the real moment.
std::chrono::sys_seconds AsIfUtc(const platform::LocalTime& time)
{
    using namespace std::chrono;
    const year_month_day date{year{time.year}, month{static_cast<unsigned>(time.month)},
                              day{static_cast<unsigned>(time.day)}};
    return sys_days{date} + hours{time.hour} + minutes{time.minute} + seconds{time.second};
}

// The moment that the local time names: the zone's offset found from the moment itself, once
// more where daylight saving time begins or ends between the guess and it.
std::optional<std::int64_t> MomentOf(const platform::LocalTime& time)
{
    const std::int64_t wanted = AsIfUtc(time).time_since_epoch().count();
    std::int64_t guess = wanted;
    for (int round = 0; round < 3; ++round) {
        const auto local = platform::LocalTimeAt(guess);
        if (!local)
            return std::nullopt;
        // In a zone nine hours ahead, 12:00 is first guessed as 12:00 UTC, which shows there as
        // 21:00; off is nine hours, and the next guess, 03:00 UTC, shows as 12:00.
        const std::int64_t off = AsIfUtc(*local).time_since_epoch().count() - wanted;
        if (off == 0)
            return guess;
        guess -= off;
    }
    // A time that the clocks skip in spring never matches, so the last guess has to do.
    return guess;
}

}  // namespace

std::optional<ConflictCopyName> ReadConflictCopyName(std::string_view name)
{
    // "Vardsave" ".sync-conflict-" yyyymmdd "-" hhmmss "-" device ".dat"
    constexpr std::string_view Stem = "Vardsave.sync-conflict-";
    constexpr std::string_view Extension = ".dat";
    constexpr std::size_t Moment = 8 + 1 + 6 + 1;
    // The length comes first because the cuts below rely on it: 23 + 16 + 4 characters are taken,
    // and at least one more must remain for the device.
    if (name.size() <= Stem.size() + Moment + Extension.size() || !SameLetters(name.substr(0, Stem.size()), Stem) ||
        !SameLetters(name.substr(name.size() - Extension.size()), Extension))
        return std::nullopt;
    const std::string_view moment = name.substr(Stem.size(), Moment);
    const std::string_view device = name.substr(Stem.size() + Moment, name.size() - Stem.size() - Moment - Extension.size());
    ConflictCopyName read;
    platform::LocalTime& made = read.made;
    if (moment[8] != '-' || moment[15] != '-' || !ParseWhole(moment.substr(0, 4), made.year) ||
        !ParseWhole(moment.substr(4, 2), made.month) || !ParseWhole(moment.substr(6, 2), made.day) ||
        !ParseWhole(moment.substr(9, 2), made.hour) || !ParseWhole(moment.substr(11, 2), made.minute) ||
        !ParseWhole(moment.substr(13, 2), made.second) || !IsDeviceId(device))
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{year{made.year}, month{static_cast<unsigned>(made.month)},
                              day{static_cast<unsigned>(made.day)}};
    // Turns away days the calendar lacks, such as 30 February, and a leap second's 60.
    if (!date.ok() || made.hour > 23 || made.minute > 59 || made.second > 59)
        return std::nullopt;
    read.device = device;
    return read;
}

std::vector<KeptConflictCopy> KeepConflictCopies(RunState& run)
{
    std::vector<KeptConflictCopy> kept;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (run.table[slot].Damaged())
            continue;
        const std::string folder = run.places.SlotFolder(slot);
        // The names are listed before the loop removes files; a folder that gives no list counts
        // as empty.
        for (const std::string& file : platform::FileNamesIn(folder).value_or(std::vector<std::string>())) {
            const auto name = ReadConflictCopyName(file);
            if (!name)
                continue;
            const std::string path = folder + platform::PathSeparator + file;
            LeavingSave leaving = LeavingFrom(run.table[slot], LeaveReason::SyncConflict);
            leaving.machine = name->device;
            leaving.kept = true;
            // Stays empty when the time cannot be converted; the copy is kept all the same.
            leaving.leftAt = MomentOf(name->made);
            // The order matters: the file is removed only once the history has taken it. If either
            // step fails, the copy is not reported as kept.
            if (!run.HistoryOf(slot).Keep(path, leaving) || !platform::RemoveFile(path))
                continue;
            kept.push_back({slot, *name});
        }
        // Done once per slot, after its last copy has gone in.
        run.KeepHistoryWithinLimits(slot);
    }
    return kept;
}
