#pragma once

#include <string>
#include <vector>

#include "core/CommandOutcome.h"
#include "core/RunState.h"
#include "core/SlotHistory.h"
#include "platform/Result.h"

class SyncRun;
class TextStore;
class UserInterface;

// The history window's commands: a slot's versions listed, restored and protected.
class HistoryCommands {
public:
    HistoryCommands(RunState& run, TextStore& texts, SyncRun& sync, UserInterface& ui)
        : run_(run), texts_(texts), sync_(sync), ui_(ui)
    {
    }

    // Whether the slot's history can be shown: Refused, with the user told why, for a damaged
    // slot or history.
    [[nodiscard]] CommandOutcome MayShow(int slot);
    // The slot's history, newest first. A damaged slot has none to show.
    [[nodiscard]] std::vector<SlotVersion> Versions(int slot) const;
    // Whether the slot's history may be restored from now: not while the game runs or a set
    // is copied, nor into a damaged slot.
    [[nodiscard]] bool CanRestore(int slot) const;
    // Asks, then makes the version the slot's save again with its name and comment; the
    // save it replaces becomes a version of its own. The slot is synced then.
    CommandOutcome Restore(int slot, const std::string& id);
    // Protects the version from being removed to make room, or releases it; a failure to
    // write the history's record is shown.
    CommandOutcome SetKept(int slot, const std::string& id, bool kept);

private:
    RunState& run_;
    TextStore& texts_;
    SyncRun& sync_;
    UserInterface& ui_;
};
