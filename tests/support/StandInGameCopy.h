#pragma once

#include <string>

// Installs the stand-in game into a game folder (ending in a separator) as JPvard.exe. On
// Windows its platform plugin goes with it, as Qt looks for that beside the program; Qt's
// DLLs are found through PATH (under Wine WINEPATH, which scripts/test-windows-gui sets).
void CopyStandInGame(const std::string& gameDir);
