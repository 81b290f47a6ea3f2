#pragma once

#include <string>
#include <string_view>

#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

// A game installed for the test (in a throwaway Wine prefix on POSIX, in the registry on
// Windows) and the program's folder beside it, with the slots and the game's save that a
// test puts there. Times are UTC and the locale is C, so a file written at
// At(2024, 5, 6, 9, 5) shows "2024/05/06 09:05". What it changes outside its folder goes
// back when it goes.
class GameAndSlots {
public:
    GameAndSlots();
    ~GameAndSlots();
    GameAndSlots(const GameAndSlots&) = delete;
    GameAndSlots& operator=(const GameAndSlots&) = delete;

    static long long At(int year, int month, int day, int hour, int minute, int second = 0);

    std::string SlotFile(int n) const;
    std::string GameSave() const { return gameDir + "Vardsave.dat"; }
    std::string SettingsPath() const { return appDir + "QUILPIK.INI"; }

    void PutSlot(int n, std::string_view content, long long writtenAt);
    void PutGameSave(std::string_view content, long long writtenAt);
    // Copies the stand-in game into the game folder as JPvard.exe.
    void InstallStandInGame();

    // Set for the test, such as the stand-in game's script; put back when this goes.
    ScopedVariables variables;
    TempFolder temp;
    std::string prefix;   // the Wine prefix on POSIX; unused on Windows
    std::string gameDir;  // ends in a separator
    std::string appDir;   // with the system's separator, as the program's own path has it, at its end too
    std::string exePath;
};
