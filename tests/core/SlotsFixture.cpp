#include "SlotsFixture.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/Paths.h"

namespace fs = std::filesystem;

// The game's folder as the registry names it, and the same folder inside the prefix.
static constexpr const char* GameFolderEntry = R"("FilePathToHDD"="C:\\Games\\Vardo Quil \x8868")";
static constexpr const char* GameFolderOnDisk = "prefix/drive_c/Games/Vardo Quil 表";

SlotsTest::SlotsTest()
{
    prefix = temp / "prefix";
    WriteFile(prefix + "/system.reg",
              std::string("WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
                          "[Software\\\\Wow6432Node\\\\vardo quil] 1700000000\n#time=1da0000000000000\n") +
                  GameFolderEntry + "\n");
    fs::create_directories(FsPath(prefix + "/drive_c"));
    fs::create_directories(FsPath(prefix + "/dosdevices"));
    fs::create_directory_symlink("../drive_c", FsPath(prefix + "/dosdevices/c:"));
    fs::create_directories(FsPath(temp / GameFolderOnDisk));
    gameDir = prefix + "/dosdevices/c:/Games/Vardo Quil 表/";
    appDir = temp / "app/";
    exePath = appDir + "QUILPIK";

    SetVariable("WINEPREFIX", prefix);
    SetVariable("TZ", "UTC");
    SetVariable("LC_ALL", "C.UTF-8");
    SetVariable("QT_QPA_PLATFORM", "offscreen");
    tzset();
}

SlotsTest::~SlotsTest()
{
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->had)
            setenv(it->name, it->value.c_str(), 1);
        else
            unsetenv(it->name);
    }
    tzset();
}

void SlotsTest::SetVariable(const char* name, const std::string& value)
{
    const char* old = std::getenv(name);
    saved_.push_back({name, old != nullptr, old ? old : ""});
    setenv(name, value.c_str(), 1);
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
    return timegm(&moment);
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
#ifdef STAND_IN_GAME
    fs::copy_file(STAND_IN_GAME, FsPath(gameDir + "JPvard.exe"), fs::copy_options::overwrite_existing);
#endif
}

void SlotsTest::Start()
{
    ASSERT_TRUE(keeper.FormCreate(exePath));
}
