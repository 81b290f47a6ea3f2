#pragma once

#include <string>
#include <vector>

#include "platform/WinePrefix.h"

// The Wine prefixes of the user: ~/.wine and those that Lutris, Bottles, PlayOnLinux, Steam
// and Heroic keep, and the choice of the one that holds a registry key.
namespace platform {

struct WinePrefixPlace {
    std::string folder;  // holds system.reg; without a trailing separator
    // The wine that the prefix's manager runs it with, as its record names it; empty when
    // the manager records none (or the prefix has no manager).
    std::string managerWine;
    PrefixLauncher launcher = PrefixLauncher::None;
    // A prefix made by Proton (Steam's compatdata, or Heroic's proton type) is started through
    // that Proton: `<protonFolder>/proton waitforexitandrun <game>`, with
    // STEAM_COMPAT_DATA_PATH=compatData and STEAM_COMPAT_CLIENT_INSTALL_PATH=steamRoot.
    bool proton = false;
    std::string protonFolder;  // empty when no Proton for the prefix was found
    std::string compatData;    // the parent of folder, for a Proton prefix
    std::string steamRoot;     // the Steam root the prefix belongs to; empty for Heroic
};

// The prefixes under home in the order they are looked at: ~/.wine, Lutris (its game files'
// prefixes, in ~/.config/lutris/games then ~/.local/share/lutris/games, then ~/Games/*),
// Bottles (native, then Flatpak), PlayOnLinux, Steam (every library's compatdata, see
// SteamInstalls), Heroic (see HeroicPrefixes). Each folder once; only folders that exist.
// Reads the managers' small records, never a registry file.
std::vector<WinePrefixPlace> UserWinePrefixes(const std::string& home);

// Any prefix folder, such as $WINEPREFIX or a launcher's STEAM_COMPAT_DATA_PATH + "/pfx",
// described as the user's prefixes are: a Steam library's compatdata/<id>/pfx, a Heroic
// Proton prefix, or a pfx folder whose parent holds Proton's version or config_info file is a
// Proton prefix, with the Proton and Steam root it runs with (the root whose library holds
// it, else the first of the user's roots; none for Heroic's). A compatdata folder given
// itself, without a system.reg but with pfx/system.reg, stands for its pfx. Any other
// folder is a prefix of the user's own, without a manager. Reads the launchers' records
// under $HOME, never a registry file.
WinePrefixPlace DescribePrefix(const std::string& folder);

// Of the prefixes, the one whose system.reg holds one of the keys (paths relative to the
// file's root). Several holding one: the one whose system.reg was written last, the earlier
// in the list on a tie. The files are read newest first and reading stops at the first that
// holds a key. A prefix that cannot be read is passed over. Nothing when none holds a key.
// How many registry files were read goes to read, when given.
const WinePrefixPlace* PrefixHoldingKey(const std::vector<WinePrefixPlace>& prefixes,
                                        const std::vector<std::string>& keys, int* read = nullptr);

// The prefix for the keys: $WINEPREFIX alone when it is set (as DescribePrefix describes it),
// else the user's prefix that holds one, else ~/.wine. Remembered for WinePrefixUsed, with
// the search for LastPrefixSearch.
WinePrefixPlace ChooseWinePrefix(const std::vector<std::string>& keys);

// The prefix that the last ChooseWinePrefix settled on, while $WINEPREFIX and $HOME are as
// they were then; otherwise $WINEPREFIX, or ~/.wine.
WinePrefixPlace WinePrefixUsed();

}  // namespace platform
