#pragma once

#include <string>
#include <vector>

// The Wine prefixes of the user: ~/.wine and those that Lutris, Bottles and PlayOnLinux
// keep, and the choice of the one that holds a registry key.
namespace platform {

struct WinePrefixPlace {
    std::string folder;  // without a trailing separator
    // The wine that the prefix's manager runs it with, as its record names it; empty when
    // the manager records none (or the prefix has no manager).
    std::string managerWine;
};

// The prefixes under home in the order they are looked at: ~/.wine, Lutris (its game files'
// prefixes, then ~/Games/*), Bottles (native, then Flatpak), PlayOnLinux. Each folder once;
// only folders that exist. Reads the managers' small records, never a registry file.
std::vector<WinePrefixPlace> UserWinePrefixes(const std::string& home);

// Of the prefixes, the one whose system.reg holds one of the keys (paths relative to the
// file's root). Several holding one: the one whose system.reg was written last, the earlier
// in the list on a tie. The files are read newest first and reading stops at the first that
// holds a key. A prefix that cannot be read is passed over. Nothing when none holds a key.
const WinePrefixPlace* PrefixHoldingKey(const std::vector<WinePrefixPlace>& prefixes,
                                        const std::vector<std::string>& keys);

// The prefix for the keys: $WINEPREFIX alone when it is set, else the user's prefix that
// holds one, else ~/.wine. Remembered for WinePrefixUsed.
WinePrefixPlace ChooseWinePrefix(const std::vector<std::string>& keys);

// The prefix that the last ChooseWinePrefix settled on, while $WINEPREFIX and $HOME are as
// they were then; otherwise $WINEPREFIX, or ~/.wine.
WinePrefixPlace WinePrefixUsed();

}  // namespace platform
