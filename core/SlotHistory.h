#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Error.h"

// Every save that leaves a slot (the game's save brought back over it, a paste, an import,
// a delete, a restore, another machine's save taken by the sync) stays in that slot's
// history as a version, with the slot's name and comment of that moment and why it left, so
// that the user can take it back. The sync also keeps there another machine's save that
// changed beside this one's.

// Why a version left its slot.
enum class LeaveReason {
    GameEnded,  // the game's save came back over it
    Pasted,
    Imported,
    Deleted,
    Restored,   // another version of the history was restored over it
    Synced,     // the slot took another machine's save
    SyncConflict,  // another machine's save that changed beside the slot's, kept beside it
    Unknown,    // a version file that the history's record does not describe
};

// One version of a slot's history as the history window lists it.
struct SlotVersion {
    std::string id;        // names the version within its slot's history
    std::string saveTime;  // the save's own last-write time, as the grid shows a save time
    std::string leftAt;    // when it left the slot, in the same format; empty when unknown
    LeaveReason reason = LeaveReason::Unknown;
    std::string name;      // the slot's name and comment when it left
    std::string comment;
    std::uint64_t size = 0;
    bool kept = false;     // protected by the user: never removed to make room
};

// How much of each slot's history is kept, set in the settings file's own section.
struct HistoryLimits {
    int versions = 20;
    std::uint64_t bytes = std::uint64_t{1} << 30;
    friend bool operator==(const HistoryLimits&, const HistoryLimits&) = default;
};

// What a save that leaves its slot takes into the history: why it leaves, and the slot's
// name and comment of that moment as the settings file stores them (code page 932), so that
// they come back byte for byte.
struct LeavingSave {
    LeaveReason reason = LeaveReason::Unknown;
    std::string name;
    std::string comment;
    std::string machine = {};  // the other machine's name, where the sync is why (UTF-8)
    bool kept = false;         // protected from the start, as another machine's save that conflicted
};

// One slot's history: a folder of its own beside the slot folders, holding each version as
// a file with the save's bytes and last-write time, and a record of why each one left.
// A version comes in as a second name of the slot's save (a copy where the file system
// allows none), its record entry written first; the record never hides a version file,
// and an entry without its file counts for nothing.
class SlotHistory {
public:
    struct Version {
        std::string id;    // the version file's name
        std::string file;  // its path
        std::optional<std::int64_t> leftAt;  // seconds since the Unix epoch
        LeaveReason reason = LeaveReason::Unknown;
        std::string name;  // code page 932, as LeavingSave holds them
        std::string comment;
        std::string machine;  // the other machine's name, for the sync's reasons
        bool kept = false;
        std::uint64_t size = 0;
    };

    // A version just kept, for a replacement that may still fail.
    struct Kept {
        std::string file;  // empty when nothing new was kept
        std::optional<std::string> recordBefore;  // the record as it was; none when there was none
    };

    explicit SlotHistory(std::string folder);

    [[nodiscard]] const std::string& Folder() const { return folder_; }
    // Newest first.
    [[nodiscard]] std::vector<Version> Versions() const;
    [[nodiscard]] std::optional<Version> Find(const std::string& id) const;

    // Keeps the slot's save, just before it is replaced or removed, as the newest version,
    // unless it is byte for byte the newest version already (which is then protected, when
    // `leaving` asks for that). False, with nothing kept, when the version file could not be
    // made; a record that cannot be written (a full disk) leaves the version without its entry.
    [[nodiscard]] bool Keep(const std::string& save, const LeavingSave& leaving, Kept* kept,
                            platform::Error* error) const;
    // Takes back what Keep kept for a replacement that then failed: the slot still holds
    // the save, and the history is as it was.
    void Unkeep(const Kept& kept) const;
    // Makes the version the save at target, which it replaces, and takes it out of the
    // history: moved where it can be, copied (and then removed) elsewhere.
    [[nodiscard]] bool MoveOut(const std::string& id, const std::string& target, platform::Error* error) const;
    // Protects the version from Prune, or releases it.
    [[nodiscard]] bool SetKept(const std::string& id, bool kept, platform::Error* error) const;
    // Removes the oldest versions that are not protected until the history is within the
    // limits, never the newest one: into the trash, or for good where there is none.
    void Prune(const HistoryLimits& limits) const;

private:
    [[nodiscard]] bool WriteRecord(const std::vector<Version>& versions, std::uint64_t next,
                                   platform::Error* error) const;
    [[nodiscard]] std::string RecordFile() const;
    // The number of the next version to keep.
    [[nodiscard]] std::uint64_t NextNumber(const std::vector<Version>& versions) const;

    std::string folder_;
};
