#pragma once

#include <ctime>
#include <string>
#include <vector>

// How the game is installed for a test, the platform's way (GameInstallPosix.cpp,
// GameInstallWin32.cpp).
namespace game_install {

struct Variable {
    const char* name;
    std::string value;
};

struct Installation {
    std::string gameDir;             // as the program finds it, ending in a separator
    std::vector<Variable> variables;  // to set for the test (and put back after it)
};

// Makes the game folder under root and registers it as the game's: root becomes a Wine
// prefix with the key in its system.reg on POSIX; on Windows the key goes into the
// registry's 32-bit view. Also fixes what save-time texts depend on: UTC and a 24-hour
// short time with a leading zero (TZ and LC_ALL on POSIX, the user's time format on Windows).
Installation Install(const std::string& root);
// Takes back what Install changed outside root.
void Uninstall();

// Seconds since the epoch of a UTC calendar time.
long long UtcSeconds(std::tm& moment);

}  // namespace game_install
