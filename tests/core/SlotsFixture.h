#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "ScriptedWindows.h"
#include "core/SlotKeeper.h"
#include "support/TempFolder.h"

// A game installed in a throwaway Wine prefix, the program's folder beside it, and a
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

    TempFolder temp;
    std::string prefix;
    std::string gameDir;  // ends in a separator
    std::string appDir;   // ends in a separator
    std::string exePath;
    ScriptedWindows windows;
    SlotKeeper keeper{windows};

private:
    struct SavedVariable {
        const char* name;
        bool had;
        std::string value;
    };
    std::vector<SavedVariable> saved_;
    void SetVariable(const char* name, const std::string& value);
};
