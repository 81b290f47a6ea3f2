#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/sync/Remote.h"
#include "core/sync/SyncRecord.h"
#include "core/sync/SyncReport.h"
#include "core/sync/SyncedSlots.h"
#include "platform/Error.h"
#include "platform/Result.h"

// The steps of a sync, in order, for a progress window (and a test that stops the place
// at one of them).
enum class SyncStep { Listing, ReadingRecords, FetchingSaves, ChangingSlots, UploadingSaves, Publishing, CleaningUp };

class SyncProgress {
public:
    virtual ~SyncProgress() = default;
    virtual void Reached(SyncStep step) = 0;
};

// What the sync needs to know of this machine.
struct SyncSetup {
    std::string folder;       // the sync's own folder, beside the history (<data folder>/sync)
    std::string machineName;  // how the others name this machine (DeviceName=, else the host's name)
    std::string machineMark;  // platform::MachineMark()
    // Seconds since the Unix epoch; none for the system's clock.
    std::function<std::int64_t()> now;
};

// Another machine's word that it plays one of the slots.
struct PlayedElsewhere {
    std::string machine;  // its name
    InUse inUse;
    friend bool operator==(const PlayedElsewhere&, const PlayedElsewhere&) = default;
};

// Keeps this machine's slots in step with the place, slot by slot by the rule of
// core/sync/SyncRule.h. A sync lists the place once, reads the newest record of each machine
// that wrote a new one since, decides each slot, fetches the saves it takes (each checked
// against its hash) and changes the slots through SyncedSlots, uploads this machine's saves
// and then its new record, and only then remembers what it agreed on. A stop at any moment
// leaves every slot with its old save or its new one, every version kept, and the place
// holding whole records that name whole saves.
class SyncEngine {
public:
    SyncEngine(Remote& remote, SyncSetup setup);

    [[nodiscard]] SyncReport Sync(SyncedSlots& slots, SyncProgress* progress = nullptr);
    // Publishes the slot this machine plays, and since when, or (none) that it plays none;
    // the slots stay as last published.
    [[nodiscard]] platform::Result<void> PublishInUse(const std::optional<InUse>& inUse);
    // The slots that other machines' newest records say they play.
    [[nodiscard]] platform::Result<std::vector<PlayedElsewhere>> OthersPlaying();

private:
    struct Session;

    Remote& remote_;
    SyncSetup setup_;
};
