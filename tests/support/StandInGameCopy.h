#pragma once

#include <string>

// Installs the stand-in game into a game folder (ending in a separator) as JPvard.exe. On
// Windows what it loads goes with it (Qt's DLLs, the compiler's runtime, the platform
// plugins), as an installed game has it beside itself.
void CopyStandInGame(const std::string& gameDir);
