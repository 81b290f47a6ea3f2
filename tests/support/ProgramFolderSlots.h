#pragma once

#include <string>

#include "core/Places.h"
#include "core/SaveMover.h"
#include "core/SettingsFile.h"
#include "core/sync/SyncedSlots.h"
#include "headless/QuietWindows.h"

// The slots of a real program folder as the sync sees and changes them: its slot folders,
// its settings file and its histories, changed through the program's own SaveMover and
// SlotHistory, as the slot keeper does it.
class ProgramFolderSlots : public SyncedSlots {
public:
    // dataFolder ends in a separator; the settings file is its QUILPIK.INI.
    explicit ProgramFolderSlots(const std::string& dataFolder);

    platform::Result<Slot> Read(int slot) override;
    platform::Result<void> Take(int slot, const Incoming& save) override;
    platform::Result<void> KeepBeside(int slot, const Incoming& save) override;
    platform::Result<void> Empty(int slot, const std::string& machine) override;
    platform::Result<void> SetTexts(int slot, const std::string& name, const std::string& comment) override;

    const Places& Where() const { return places_; }

private:
    [[nodiscard]] LeavingSave Leaving(int slot, LeaveReason reason, const std::string& machine) const;

    Places places_;
    QuietWindows windows_;
    SaveMover mover_{places_, windows_, windows_};
    SettingsFile settings_;
};
