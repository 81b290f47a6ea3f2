#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Result.h"

// What a launch put in the game folder, kept in a small file beside the settings file while
// the game runs. A start-up that finds it knows that the last launch never ended, which
// slot the game's save belongs to, and whether the game saved since.
struct LaunchRecord {
    int slot = 0;
    bool newGame = false;  // the game folder was cleared: the game starts without a save
    // The save put in place; unused for a new game.
    std::uint64_t size = 0;
    platform::FileStamp stamp;
    std::uint64_t hash = 0;
    friend bool operator==(const LaunchRecord&, const LaunchRecord&) = default;
};

// What the game folder holds now for a launch of slot: its save, or a new game when there
// is none. Nothing when the save cannot be read.
[[nodiscard]] std::optional<LaunchRecord> DescribeGameSave(int slot, const std::string& gameSave);

// True when the game folder holds exactly what the record says was put there.
[[nodiscard]] bool StillAsPlaced(const LaunchRecord& record, const std::string& gameSave);

// Written whole and durably, or not at all.
[[nodiscard]] platform::Result<void> WriteLaunchRecord(const std::string& path, const LaunchRecord& record);
// Fails when there is no record or it cannot be read whole (BadFormat for one damaged).
[[nodiscard]] platform::Result<LaunchRecord> ReadLaunchRecord(const std::string& path);
