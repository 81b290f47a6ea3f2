#pragma once

#include <string>

// Where the slots and the settings file live.
struct DataPlace {
    std::string folder;        // holds the slot folders 1 to 8; ends in a separator
    std::string settingsFile;
};

// Beside the executable, with the settings file named after it, unless the system refuses
// writes to the executable's folder; then, as for an installed program, the user's data folder (made
// when missing) with QUILPIK.INI in it.
[[nodiscard]] DataPlace DataPlaceFor(const std::string& executablePath);
