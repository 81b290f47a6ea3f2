#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Places.h"
#include "core/SettingsFile.h"
#include "core/SlotHistory.h"
#include "core/SlotTable.h"
#include "platform/Locale.h"

// Where the slots meet those of other machines (an rclone remote path or a folder; empty for
// no sync) and this machine's name there (empty for the system's name of it), UTF-8, as the
// settings file's own section holds them.
struct SyncChoice {
    std::string place;
    std::string machineName;
    friend bool operator==(const SyncChoice&, const SyncChoice&) = default;
};

// What one run of the program knows, from its start to its end: where things are, the
// settings file, the slots, the slot clipboard, and whether long work is under way. The
// program's rules (core/Rescue.h, LaunchCycle.h, SlotCommands.h, SaveFileSets.h,
// HistoryCommands.h) work on it; SlotKeeper owns it.
struct RunState {
    Places places;
    // Fixed at start-up: later changes of the locale do not reach the save times.
    platform::ShortTimeFormat timeFormat;
    SettingsFile settings;
    SlotTable table;
    std::optional<CopiedSlot> clipboard;
    // The settings file's own section as it was loaded: the history's limits, the sync's
    // place and name, and the entries themselves, which an import carries over into the
    // set's settings file.
    HistoryLimits historyLimits;
    SyncChoice sync;
    std::vector<SettingsFile::Entry> ownSettings;
    // A launcher's command that starts the game in place of its executable (the program as
    // the launcher's wrapper); empty for none.
    std::vector<std::string> launchCommand;
    // While the game runs or a set is copied, commands that move saves or use the settings
    // file do nothing.
    bool busy = false;

    [[nodiscard]] SlotHistory HistoryOf(int slot) const { return SlotHistory(places.HistoryFolder(slot)); }
    // The oldest versions beyond the limits leave the slot's history.
    void KeepHistoryWithinLimits(int slot) const { HistoryOf(slot).Prune(historyLimits); }
};
