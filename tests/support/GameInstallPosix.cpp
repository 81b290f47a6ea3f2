/*
 * Makes everything under root and only returns the variables for the caller to set, so Uninstall
 * has nothing to undo.
 */
#include <ctime>

#include "support/GameInstall.h"
#include "support/GamePrefix.h"

namespace game_install {

Installation Install(const std::string& root)
{
    return {MakeGamePrefix(root, "Vardo Quil 表").gameDir, {{"WINEPREFIX", root}, {"TZ", "UTC"}, {"LC_ALL", "C.UTF-8"}}};
}

void Uninstall() {}

long long UtcSeconds(std::tm& moment)
{
    return timegm(&moment);
}

}  // namespace game_install
