#include "SlotsFixture.h"

#include <filesystem>

namespace fs = std::filesystem;

const std::string& SlotsTest::TrashHome()
{
    static const TempFolder folder;
    static const std::string path = [] {
        fs::create_directories(FsPath(folder / "home"));
        fs::create_directories(FsPath(folder / "data"));
        game_install::SetVariable("HOME", (folder / "home").c_str());
        game_install::SetVariable("XDG_DATA_HOME", (folder / "data").c_str());
        return folder.Path();
    }();
    return path;
}

SlotsTest::SlotsTest()
{
    TrashHome();
    SetVariable("QT_QPA_PLATFORM", "offscreen");
}

bool SlotsTest::StandInGameBuilt()
{
#ifdef STAND_IN_GAME
    return true;
#else
    return false;
#endif
}

void SlotsTest::Start()
{
    ASSERT_TRUE(keeper.Start(exePath));
}
