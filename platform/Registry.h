#pragma once

#include <optional>
#include <string>

#include "platform/Error.h"

// The Windows registry, read only, in the 32-bit view (the game is a 32-bit program).
namespace platform {

struct RegistryString {
    enum class State { Found, Missing, NotString };
    bool keyExists = false;
    State state = State::Missing;
    std::string value;  // UTF-8; set when state is Found
    // Set when the key was not found because the registry could not be read whole (a damaged
    // or unreadable registry file of a Wine prefix), as opposed to a key that is not there.
    std::optional<Error> unreadable;
};

// Reads a string value of a key under HKEY_LOCAL_MACHINE, e.g. "SOFTWARE\\vardo quil".
// String and expandable-string values count as strings.
[[nodiscard]] RegistryString ReadLocalMachineString(const std::string& subkey, const std::string& valueName);

// The path under which this program reaches a folder that the registry names in Windows
// form ("C:\\Games\\Vardo Quil"). Empty when it cannot be reached. The same path on Windows.
[[nodiscard]] std::string NativePathFromWindowsPath(const std::string& windowsPath);

}  // namespace platform
