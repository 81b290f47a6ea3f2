/*
 * Builds the surroundings a test runs in, all under one temporary folder: the constructor installs
 * the game there, takes the game folder and the variables from that installation and sets them.
 * The destructor takes back the installation. The Put methods write a file first and set its time
 * second, as the write itself would change the time.
 */
#include "support/GameAndSlots.h"

#include <ctime>

#include "platform/Paths.h"
#include "support/GameInstall.h"
#include "support/StandInGameCopy.h"

GameAndSlots::GameAndSlots()
{
    prefix = temp / "prefix";
    const game_install::Installation installation = game_install::Install(prefix);
    gameDir = installation.gameDir;
    appDir = temp / "app" + platform::PathSeparator;
    exePath = appDir + "QUILPIK";
    for (const game_install::Variable& variable : installation.variables)
        variables.Set(variable.name, variable.value);
}

GameAndSlots::~GameAndSlots()
{
    // This body runs before the members are destroyed, so the variables are still set here.
    game_install::Uninstall();
}

long long GameAndSlots::At(int year, int month, int day, int hour, int minute, int second)
{
    std::tm moment{};
    // std::tm counts years from 1900 and months from 0: May 2024 is tm_year 124 and tm_mon 4.
    moment.tm_year = year - 1900;
    moment.tm_mon = month - 1;
    moment.tm_mday = day;
    moment.tm_hour = hour;
    moment.tm_min = minute;
    moment.tm_sec = second;
    return game_install::UtcSeconds(moment);
}

std::string GameAndSlots::SlotFile(int n) const
{
    return appDir + std::to_string(n) + platform::PathSeparator + "Vardsave.dat";
}

void GameAndSlots::PutSlot(int n, std::string_view content, long long writtenAt)
{
    WriteFile(SlotFile(n), content);
    SetLastWriteTime(SlotFile(n), writtenAt);
}

void GameAndSlots::PutGameSave(std::string_view content, long long writtenAt)
{
    WriteFile(GameSave(), content);
    SetLastWriteTime(GameSave(), writtenAt);
}

void GameAndSlots::InstallStandInGame()
{
    CopyStandInGame(gameDir);
}
