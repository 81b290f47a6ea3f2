/*
 * Lays out a small Wine prefix under a given root: a registry file naming the game's folder, the
 * folder itself, and the drive link that leads to it. Install returns the folder's path through
 * that link, with the environment that goes with the prefix.
 */
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "SlotsFixture.h"

namespace fs = std::filesystem;

namespace game_install {

// The game's folder as the registry names it, and the same folder inside the prefix.
static constexpr const char* GameFolderEntry = R"("FilePathToHDD"="C:\\Games\\Vardo Quil \x8868")";

Installation Install(const std::string& root)
{
    WriteFile(root + "/system.reg",
              std::string("WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
                          "[Software\\\\Wow6432Node\\\\vardo quil] 1700000000\n#time=1da0000000000000\n") +
                  GameFolderEntry + "\n");
    fs::create_directories(FsPath(root + "/drive_c/Games/Vardo Quil 表"));
    fs::create_directories(FsPath(root + "/dosdevices"));
    fs::create_directory_symlink("../drive_c", FsPath(root + "/dosdevices/c:"));
    return {root + "/dosdevices/c:/Games/Vardo Quil 表/",
            {{"WINEPREFIX", root}, {"TZ", "UTC"}, {"LC_ALL", "C.UTF-8"}}};
}

// Install writes only below root, so there is nothing else to undo.
void Uninstall() {}

void SetVariable(const char* name, const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
    // Makes the C library read TZ again, in case that is what changed.
    tzset();
}

long long UtcSeconds(std::tm& moment)
{
    return timegm(&moment);
}

}  // namespace game_install
