#include "SlotsFixture.h"

#include <ctime>
#include <filesystem>

#include "platform/Paths.h"
#include "support/StandInGameCopy.h"

namespace fs = std::filesystem;

const std::string& SlotsTest::TrashHome()
{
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
    prefix = temp / "prefix";
    const game_install::Installation installation = game_install::Install(prefix);
    gameDir = installation.gameDir;
    appDir = temp / "app/";
    exePath = appDir + "QUILPIK";

    for (const game_install::Variable& variable : installation.variables)
        variables.Set(variable.name, variable.value);
    variables.Set("QT_QPA_PLATFORM", "offscreen");
}

SlotsTest::~SlotsTest()
{
    game_install::Uninstall();
}

long long SlotsTest::At(int year, int month, int day, int hour, int minute, int second)
{
    std::tm moment{};
    moment.tm_year = year - 1900;
    moment.tm_mon = month - 1;
    moment.tm_mday = day;
    moment.tm_hour = hour;
    moment.tm_min = minute;
    moment.tm_sec = second;
    return game_install::UtcSeconds(moment);
}

std::string SlotsTest::SlotFile(int n) const
{
    return appDir + std::to_string(n) + platform::PathSeparator + "Vardsave.dat";
}

void SlotsTest::PutSlot(int n, std::string_view content, long long writtenAt)
{
    WriteFile(SlotFile(n), content);
    SetLastWriteTime(SlotFile(n), writtenAt);
}

void SlotsTest::PutGameSave(std::string_view content, long long writtenAt)
{
    WriteFile(GameSave(), content);
    SetLastWriteTime(GameSave(), writtenAt);
}

bool SlotsTest::StandInGameBuilt()
{
#ifdef STAND_IN_GAME
    return true;
#else
    return false;
#endif
}

void SlotsTest::InstallStandInGame()
{
    CopyStandInGame(gameDir);
}

void SlotsTest::Start()
{
    ASSERT_TRUE(keeper.FormCreate(exePath));
}
