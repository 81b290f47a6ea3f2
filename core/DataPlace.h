#pragma once

#include <string>

// Where the slots and the settings file live.
struct DataPlace {
    std::string folder;        // holds the slot folders 1 to 8; ends in a separator
    std::string settingsFile;
};

// Beside the executable, with the settings file named after it, for a copy in a folder of the
// user's or a build folder. An installed program (its install step left InstalledMarkOf
// beside it), or one whose folder the system refuses writes to, keeps them in the user's data
// folder instead, with QUILPIK.INI in it. Makes nothing: the folder may not exist yet.
[[nodiscard]] DataPlace DataPlaceFor(const std::string& executablePath);

// The file that the install step puts under the installation's prefix (share/quilpik), where
// an installed program at this path finds it. Never inside the executable's folder.
[[nodiscard]] std::string InstalledMarkOf(const std::string& executablePath);
