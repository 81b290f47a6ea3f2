#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/WinePrefix.h"

// The Wine prefixes of the user: ~/.wine and those that Lutris, Bottles, PlayOnLinux, Steam
// and Heroic keep, and the choice of the one that holds a registry key.
namespace platform {

// The prefixes under home in the order they are looked at: ~/.wine, Lutris (its game files'
// prefixes, in ~/.config/lutris/games then ~/.local/share/lutris/games, then ~/Games/*),
// Bottles (native, then Flatpak), PlayOnLinux, Steam (every library's compatdata, see
// SteamInstalls), Heroic (see HeroicPrefixes). Each folder once; only folders that exist.
// Reads the managers' small records, never a registry file.
[[nodiscard]] std::vector<WinePrefix> UserWinePrefixes(const std::string& home);

// Of the prefixes, the one whose system.reg holds one of the keys (paths relative to the
// file's root). Several holding one: the one whose system.reg was written last, the earlier
// in the list on a tie. The files are read newest first and reading stops at the first that
// holds a key. A prefix that cannot be read is passed over.
struct KeyHolder {
    std::optional<WinePrefix> prefix;  // none when no prefix holds a key
    int filesRead = 0;                 // how many registry files were read
};
[[nodiscard]] KeyHolder PrefixHoldingKey(const std::vector<WinePrefix>& prefixes, const std::vector<std::string>& keys);

}  // namespace platform
