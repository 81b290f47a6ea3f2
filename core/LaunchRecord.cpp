#include "core/LaunchRecord.h"

#include <limits>
#include <sstream>

// Compiled in, so that the Windows build needs no library of its own.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include "core/Places.h"
#include "core/WholeNumber.h"

namespace {

// A record with any other first line counts as unreadable, so a changed layout needs a changed
// line here to keep old records from being misread.
constexpr const char* FirstLine = "QuilPik launch 1";

}  // namespace

std::optional<LaunchRecord> DescribeGameSave(int slot, const std::string& gameSave)
{
    LaunchRecord record;
    record.slot = slot;
    if (!platform::FileExists(gameSave)) {
        record.newGame = true;
        return record;
    }
    // With the size and the stamp, a hash of the bytes tells a save the game wrote from the
    // one put in place; it guards against no adversary, and is read in pieces, as a save may
    // be large.
    const auto stamp = platform::LastWriteStamp(gameSave);
    XXH3_state_t hash;
    XXH3_64bits_reset(&hash);
    record.size = 0;
    const auto take = [&](std::string_view piece) {
        XXH3_64bits_update(&hash, piece.data(), piece.size());
        record.size += piece.size();
    };
    if (!stamp || !platform::ReadInPieces(gameSave, take, std::numeric_limits<std::uint64_t>::max()))
        return std::nullopt;
    record.stamp = *stamp;
    record.hash = XXH3_64bits_digest(&hash);
    return record;
}

bool StillAsPlaced(const LaunchRecord& record, const std::string& gameSave)
{
    // A save the game wrote has another stamp or size, told without reading it.
    if (!record.newGame && platform::FileExists(gameSave) &&
        (platform::LastWriteStamp(gameSave) != record.stamp || platform::FileSize(gameSave) != record.size))
        return false;
    const auto now = DescribeGameSave(record.slot, gameSave);
    return now && *now == record;
}

platform::Result<void> WriteLaunchRecord(const std::string& path, const LaunchRecord& record)
{
    std::ostringstream text;
    text << FirstLine << "\nslot " << record.slot << "\n";
    if (record.newGame)
        text << "new game\n";
    else
        text << "save " << record.size << ' ' << record.stamp.seconds << ' ' << record.stamp.nanoseconds << ' '
             << std::hex << record.hash << "\n";
    return platform::WriteWholeFile(path, text.str());
}

platform::Result<LaunchRecord> ReadLaunchRecord(const std::string& path)
{
    const auto content = platform::ReadWholeFile(path);
    if (!content)
        return content.error();
    const platform::Error damaged = platform::FoundError(platform::Action::Read, path, platform::ErrorCode::BadFormat);
    std::istringstream lines(*content);
    std::string first, slotLine, saveLine, rest;
    if (!std::getline(lines, first) || first != FirstLine || !std::getline(lines, slotLine) ||
        !std::getline(lines, saveLine) || std::getline(lines, rest))
        return damaged;

    LaunchRecord record;
    if (!slotLine.starts_with("slot ") || !ParseWhole(slotLine.substr(5), record.slot) || record.slot < 1 ||
        record.slot > SlotCount)
        return damaged;
    if (saveLine == "new game") {
        record.newGame = true;
        return record;
    }
    std::istringstream fields(saveLine);
    std::string word, size, seconds, nanoseconds, hash;
    if (!(fields >> word >> size >> seconds >> nanoseconds >> hash) || word != "save" || (fields >> rest) ||
        !ParseWhole(size, record.size) || !ParseWhole(seconds, record.stamp.seconds) ||
        !ParseWhole(nanoseconds, record.stamp.nanoseconds) || !ParseWhole(hash, record.hash, 16))
        return damaged;
    return record;
}
