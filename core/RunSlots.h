#pragma once

#include <map>
#include <string>

#include "core/RunState.h"
#include "core/sync/SyncedSlots.h"
#include "platform/Files.h"

class SaveMover;
class TextStore;
class UserInterface;

// The run's slots as the sync reads and changes them: read from the slot table, changed as
// the other commands change them (the save a slot gives up goes into its history, which
// stays within its limits), the table updated, the names and comments stored at once and
// the windows told.
class RunSlots : public SyncedSlots {
public:
    RunSlots(RunState& run, SaveMover& mover, TextStore& texts, UserInterface& ui)
        : run_(run), mover_(mover), texts_(texts), ui_(ui)
    {
    }

    platform::Result<Slot> Read(int slot) override;
    platform::Result<void> Take(int slot, const Incoming& save) override;
    platform::Result<void> KeepBeside(int slot, const Incoming& save) override;
    platform::Result<void> Empty(int slot, const std::string& machine) override;
    platform::Result<void> SetTexts(int slot, const std::string& name, const std::string& comment) override;

private:
    // The slot's save's hash, read again only when its stamp or size changed.
    [[nodiscard]] platform::Result<std::string> HashOf(const std::string& file, const platform::FileStamp& stamp,
                                                       std::uint64_t size);
    // The slot now holds what its folder holds, with the texts; the change is stored and shown.
    [[nodiscard]] platform::Result<void> Changed(int slot, StoredText name, StoredText comment);

    struct Hashed {
        platform::FileStamp stamp;
        std::uint64_t size = 0;
        std::string hash;
    };

    RunState& run_;
    SaveMover& mover_;
    TextStore& texts_;
    UserInterface& ui_;
    std::map<std::string, Hashed> hashes_;  // by file
};
