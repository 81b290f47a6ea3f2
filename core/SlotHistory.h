#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/VersionNumber.h"
#include "platform/Error.h"
#include "platform/Result.h"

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
    std::string machine;   // the other machine's name, for the sync's reasons; empty for none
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
    // When it left, seconds since the Unix epoch, where another program's name for the file
    // tells it (a synced folder's conflict copy); none for now.
    std::optional<std::int64_t> leftAt = {};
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
        bool described = false;  // the record has an entry for it
    };

    // A version just kept, for a replacement that may still fail.
    struct Kept {
        std::string file;  // empty when nothing new was kept
        bool recordExisted = false;
        std::optional<std::string> recordBefore;  // the record as it was, where it could be held
    };

    // Whether Keep makes a version of a save that is byte for byte the newest version.
    enum class SameBytes {
        MakeNone,
        KeepDifferentTexts,  // unless the slot's name or comment differ from that version's
    };

    explicit SlotHistory(std::string folder);

    // The history's folders are the program's own: where the folder of the histories or this
    // one is a link or anything but a folder, the history is damaged, nothing is read or
    // written through it, and every change fails with this.
    [[nodiscard]] platform::Result<void> Sound() const;

    // Newest first.
    [[nodiscard]] std::vector<Version> Versions() const;
    [[nodiscard]] std::optional<Version> Find(const std::string& id) const;

    // Keeps the slot's save, just before it is replaced or removed, as the newest version,
    // unless it is byte for byte the newest version already (see SameBytes; that version is
    // then protected, when `leaving` asks for that). Fails, with nothing kept, when the version
    // file could not be made; a record that cannot be written (a full disk) leaves the
    // version without its entry.
    [[nodiscard]] platform::Result<Kept> Keep(const std::string& save, const LeavingSave& leaving,
                                              SameBytes same = SameBytes::MakeNone) const;
    // Takes back what Keep kept for a replacement that then failed: the slot still holds
    // the save, and the history holds what it held.
    void Unkeep(const Kept& kept) const;
    // Makes the version the save at target, which it replaces, and takes it out of the
    // history: moved where it can be, copied (and then removed) elsewhere.
    [[nodiscard]] platform::Result<void> MoveOut(const std::string& id, const std::string& target) const;
    // Protects the version from Prune, or releases it.
    [[nodiscard]] platform::Result<void> SetKept(const std::string& id, bool kept) const;
    // Removes the oldest versions that are not protected until the history is within the
    // limits, never the newest one: into the trash, or for good where there is none. While a
    // record that could not be read is kept aside, no version it may have protected goes.
    void Prune(const HistoryLimits& limits) const;

private:
    // The versions there are, newest first, with what the record says of them.
    struct Contents {
        std::vector<Version> versions;
        VersionNumber next;      // of the next version to keep
        bool recordUnreadable = false;
    };
    [[nodiscard]] Contents Read() const;
    // A record that is there but cannot be read is never written over: it goes aside, under
    // a name of its own in the history's folder, before a new one is written.
    [[nodiscard]] platform::Result<void> WriteRecord(const Contents& contents) const;
    [[nodiscard]] std::string RecordFile() const;
    // Whether the folder keeps a record that could not be read aside.
    [[nodiscard]] bool HoldsRecordSetAside() const;

    std::string folder_;
};
