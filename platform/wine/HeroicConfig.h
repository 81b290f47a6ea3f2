#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/wine/WinePrefixes.h"

// Heroic Games Launcher's prefixes: those its games' settings name, and its default ones.
namespace platform {

// What one game's settings in a GamesConfig/<appName>.json say of its prefix.
struct HeroicGame {
    std::string winePrefix;
    std::string wineBin;   // wineVersion.bin: the wine, or the proton script
    std::string wineType;  // wineVersion.type: "wine", "proton", ...
};

// Files longer than this are passed over as damaged.
inline constexpr std::size_t HeroicConfigMaxSize = 4 * 1024 * 1024;

// The games of a GamesConfig file, { "<appName>": { "winePrefix": ..., "wineVersion": {
// "bin": ..., "type": ... } }, "version": ... }, in the file's order; the members that are not
// a game with a winePrefix are passed over. Nothing at all when the text is not JSON.
[[nodiscard]] std::vector<HeroicGame> ParseHeroicGamesConfig(std::string_view text);

// The prefixes of Heroic (~/.config/heroic, then the Flatpak's): its games' settings, then
// ~/Games/Heroic/Prefixes/default/* and ~/Games/Heroic/Prefixes/* that hold a system.reg,
// directly or, made by Proton, under pfx/. A Proton prefix of the default ones is run with
// the given Proton. Only folders that exist.
[[nodiscard]] std::vector<WinePrefix> HeroicPrefixes(const std::string& home, const std::string& anyProton);

}  // namespace platform
