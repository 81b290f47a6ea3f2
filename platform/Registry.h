#pragma once

#include <string>

#include "platform/Result.h"
#include "platform/WinePrefix.h"

// The Windows registry, read only, in the 32-bit view (the game is a 32-bit program): on Linux
// the registry of a Wine prefix, on Windows the system's own (the prefix is empty there).
namespace platform {

struct RegistryString {
    enum class State { Found, Missing, NotString };
    bool keyExists = false;
    State state = State::Missing;
    std::string value;  // UTF-8; set when state is Found
};

// Reads a string value of a key under HKEY_LOCAL_MACHINE, e.g. "SOFTWARE\\vardo quil".
// String and expandable-string values count as strings. A key that is not there is no
// failure; a registry that could not be read whole (a damaged or unreadable registry file of
// a Wine prefix, where the key may have been lost) is.
[[nodiscard]] Result<RegistryString> ReadLocalMachineString(const WinePrefix& prefix, const std::string& subkey,
                                                            const std::string& valueName);

// The path under which this program reaches a folder that the registry names in Windows form
// ("C:\\Games\\Vardo Quil"): through the prefix's drives on Linux, the same path on Windows.
// Fails (NotFound) when no drive of the prefix leads to it.
[[nodiscard]] Result<std::string> NativePathFromWindowsPath(const WinePrefix& prefix, const std::string& windowsPath);

}  // namespace platform
