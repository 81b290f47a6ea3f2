/*
 * Points the home and data folders at one temporary place for the whole process, then gives each
 * test its own display and runtime settings.
 */
#include "SlotsFixture.h"

#include <filesystem>

namespace fs = std::filesystem;

const std::string& SlotsTest::TrashHome()
{
    // These statics are built in this order on the first call and destroyed in reverse, so the
    // folder object outlives both variables pointing into it.
    static const TempFolder folder;
    static const std::string path = [] {
        fs::create_directories(FsPath(folder / "home"));
        fs::create_directories(FsPath(folder / "data"));
        return folder.Path();
    }();
    static const ScopedVariable home("HOME", folder / "home");
    static const ScopedVariable dataHome("XDG_DATA_HOME", folder / "data");
    return path;
}

SlotsTest::SlotsTest()
{
    TrashHome();
    variables.Set("QT_QPA_PLATFORM", "offscreen");
    // The user's lock of each test, never that of a copy the user runs.
    variables.Set("XDG_RUNTIME_DIR", temp / "run");
    std::filesystem::create_directories(FsPath(temp / "run"));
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
    // A fatal failure here returns from Start() alone; the calling test's body carries on.
    ASSERT_EQ(keeper.Start(exePath), SlotKeeper::Started::Yes);
}
