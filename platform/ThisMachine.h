#pragma once

#include <string>

// What tells this machine from the others.
namespace platform {

// The machine's name as its user knows it: the host name on Linux, the computer name on
// Windows. Empty where the system gives none.
[[nodiscard]] std::string MachineName();

// Something that stays the same on this machine and differs on another one that got a copy
// of the program's folder: systemd's machine ID (/etc/machine-id) on Linux, the MachineGuid
// that Windows makes when it is installed; the machine's name where there is neither. It is
// the system's own value: never store or show it as it is.
[[nodiscard]] std::string MachineMark();

}  // namespace platform
