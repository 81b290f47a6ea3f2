#include "StandInGameCopy.h"

#include <filesystem>
#include <system_error>

#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32) && defined(STAND_IN_GAME)
// Linked where the file system allows it: the DLLs are tens of megabytes, copied for each test.
// A game installed before is removed first: its DLL may be a link to the very file copied,
// which a copy over it would cut to nothing.
void LinkOrCopy(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::remove(to, error);
    fs::create_hard_link(from, to, error);
    if (error)
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}
#endif

}  // namespace

void CopyStandInGame([[maybe_unused]] const std::string& gameDir)
{
#ifdef STAND_IN_GAME
    fs::copy_file(STAND_IN_GAME, FsPath(gameDir + "JPvard.exe"), fs::copy_options::overwrite_existing);
#ifdef _WIN32
    const fs::path built = fs::path(STAND_IN_GAME).parent_path();
    const fs::path game = FsPath(gameDir);
    for (const fs::directory_entry& entry : fs::directory_iterator(built)) {
        if (entry.path().extension() == ".dll")
            LinkOrCopy(entry.path(), game / entry.path().filename());
    }
    // Neither a link nor a copy makes its parent folder, so this one has to exist first.
    fs::create_directories(game / "platforms");
    for (const char* plugin : {"qwindows.dll", "qoffscreen.dll"})
        LinkOrCopy(built / "platforms" / plugin, game / "platforms" / plugin);
#endif
#endif
}
