#pragma once

#include <string>

// A throwaway Wine prefix with the game installed, laid out as scripts/make-game-prefix lays
// one out: system.reg holds the game's key in the 32-bit view of a 64-bit prefix, naming
// "C:\Games\<folderName>", and dosdevices/c: leads to drive_c, where that folder is made.
struct GamePrefix {
    std::string prefix;   // for WINEPREFIX
    std::string gameDir;  // the game's folder as the program finds it, ending in "/"
};

GamePrefix MakeGamePrefix(const std::string& prefix, const std::string& folderName = "Vardo Quil");
