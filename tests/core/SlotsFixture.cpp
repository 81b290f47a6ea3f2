#include "SlotsFixture.h"

#include <cstdlib>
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
        game_install::SetVariable("HOME", (folder / "home").c_str());
        game_install::SetVariable("XDG_DATA_HOME", (folder / "data").c_str());
        return folder.Path();
    }();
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
        SetVariable(variable.name, variable.value);
    SetVariable("QT_QPA_PLATFORM", "offscreen");
}

SlotsTest::~SlotsTest()
{
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
        game_install::SetVariable(it->name, it->had ? it->value.c_str() : nullptr);
    game_install::Uninstall();
}

void SlotsTest::SetVariable(const char* name, const std::string& value)
{
    const char* old = std::getenv(name);
    saved_.push_back({name, old != nullptr, old ? old : ""});
    game_install::SetVariable(name, value.c_str());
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
    ASSERT_TRUE(keeper.Start(exePath));
}
