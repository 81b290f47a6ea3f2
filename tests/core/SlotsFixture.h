#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptedWindows.h"
#include "core/SlotKeeper.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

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

// A game installed for the test (in a throwaway Wine prefix on POSIX, in the registry on
// Windows), the program's folder beside it, and a
// SlotKeeper that talks to scripted windows. Times are UTC and the locale is C, so a file
// written at At(2024, 5, 6, 9, 5) shows "2024/05/06 09:05".
class SlotsTest : public ::testing::Test {
protected:
    SlotsTest();
    ~SlotsTest() override;

    static long long At(int year, int month, int day, int hour, int minute, int second = 0);

    std::string SlotFile(int n) const;
    std::string GameSave() const { return gameDir + "Vardsave.dat"; }
    std::string SettingsPath() const { return appDir + "QUILPIK.INI"; }

    void PutSlot(int n, std::string_view content, long long writtenAt);
    void PutGameSave(std::string_view content, long long writtenAt);
    // The stand-in game is built with Qt, which a build may leave out.
    static bool StandInGameBuilt();
    // Copies the stand-in game into the game folder as JPvard.exe.
    void InstallStandInGame();
    // Runs the main window's creation steps.
    void Start();
    // The trash that the program's commands put saves into: one for the whole test process
    // (the system reads where it is once a process), in a folder of its own, never the
    // user's. The folder that holds $HOME and $XDG_DATA_HOME.
    static const std::string& TrashHome();
    // The trash of files on the same volume as TrashHome().
    static std::string HomeTrash() { return TrashHome() + "/data/Trash"; }

    // Set for the test, such as the stand-in game's script; put back after it.
    ScopedVariables variables;
    TempFolder temp;
    std::string prefix;   // the Wine prefix on POSIX; unused on Windows
    std::string gameDir;  // ends in a separator
    std::string appDir;   // ends in a separator
    std::string exePath;
    ScriptedWindows windows;
    SlotKeeper keeper{windows};
};
