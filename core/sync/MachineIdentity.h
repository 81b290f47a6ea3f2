#pragma once

#include <string>

#include "platform/Result.h"

// This machine as the sync names it on the remote: a random id, kept in the sync's own folder
// beside the history (never in QUILPIK.INI, never in a set) with a digest of the system's
// mark of the machine it was drawn on. A program folder copied whole to another machine
// finds another mark there and draws an id of its own, so that two machines never share one.
struct MachineIdentity {
    std::string id;      // 32 hexadecimal digits
    bool drawn = false;  // new with this run: what this machine knew of the remote is gone
};

// machineMark: platform::MachineMark(), which is stored only as a digest.
[[nodiscard]] platform::Result<MachineIdentity> LoadMachineIdentity(const std::string& syncFolder,
                                                                    const std::string& machineMark);
