#include "StandInGameCopy.h"

#include <filesystem>

#include "TempFolder.h"

namespace fs = std::filesystem;

void CopyStandInGame([[maybe_unused]] const std::string& gameDir)
{
#ifdef STAND_IN_GAME
    fs::copy_file(STAND_IN_GAME, FsPath(gameDir + "JPvard.exe"), fs::copy_options::overwrite_existing);
#ifdef _WIN32
    fs::copy(fs::path(STAND_IN_GAME).parent_path() / "platforms", FsPath(gameDir + "platforms"),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
#endif
#endif
}
