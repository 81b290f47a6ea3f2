#pragma once

#include <string>
#include <vector>

// The Wine prefix that the game is looked for and started in, as the discovery of its
// registry key chose it: a value the run holds and hands to what needs it. Windows has none,
// and every such value is empty there.
namespace platform {

// Which launcher keeps a prefix; None for one of the user's own (~/.wine, $WINEPREFIX).
enum class PrefixLauncher { None, Lutris, Bottles, PlayOnLinux, Steam, Heroic };

struct WinePrefix {
    std::string folder;  // holds system.reg; without a trailing separator
    PrefixLauncher launcher = PrefixLauncher::None;

    // How the Wine side starts a program in it, as the prefix's manager would.
    // The wine that the manager runs it with, as its record names it; empty when the manager
    // records none (or the prefix has no manager).
    std::string managerWine;
    // A prefix made by Proton (Steam's compatdata, or Heroic's proton type) is started through
    // that Proton: `<protonFolder>/proton waitforexitandrun <game>`, with
    // STEAM_COMPAT_DATA_PATH=compatData and STEAM_COMPAT_CLIENT_INSTALL_PATH=steamRoot.
    bool proton = false;
    std::string protonFolder;  // empty when no Proton for the prefix was found
    std::string compatData;    // the parent of folder, for a Proton prefix
    std::string steamRoot;     // the Steam root the prefix belongs to; empty for Heroic
};

// Where the discovery looked for the prefix.
struct PrefixSearch {
    // $WINEPREFIX when it was set: then that prefix alone was read.
    std::string variablePrefix;
    // The environment variable that named it: WINEPREFIX, or STEAM_COMPAT_DATA_PATH where the
    // prefix is Steam's compatdata/pfx, as the program takes it as a launcher's wrapper.
    std::string variable;
    // The kinds of place looked in, in their order, None standing for ~/.wine.
    std::vector<PrefixLauncher> kinds;
    // How many prefixes' registry files were read.
    int prefixesRead = 0;
    // The prefix that the user chose once, when it was looked in and lacks the key.
    std::string rememberedWithoutKey;
};

// What the discovery found: the prefix, and where it looked for it.
struct PrefixChoice {
    WinePrefix prefix;
    PrefixSearch search;
};

// The prefix whose registry holds the key under HKEY_LOCAL_MACHINE (as "SOFTWARE\\vardo quil";
// for a 32-bit program its 32-bit view first): $WINEPREFIX alone when it is set; else the
// remembered one (a prefix the user chose, empty for none) when it holds the key; else, of
// ~/.wine and the prefixes that Lutris, Bottles, PlayOnLinux, Steam and Heroic keep, the one
// that holds the key (of several, the one whose registry was written last); else ~/.wine.
// Reads the launchers' records and the prefixes' registry files. Empty on Windows, whose
// registry is the system's own.
[[nodiscard]] PrefixChoice ChooseWinePrefix(const std::string& subkey, const std::string& remembered = {});

// Any prefix folder, such as $WINEPREFIX or a launcher's STEAM_COMPAT_DATA_PATH + "/pfx",
// described as the user's prefixes are: a Steam library's compatdata/<id>/pfx, a Heroic
// Proton prefix, or a pfx folder whose parent holds Proton's version or config_info file is a
// Proton prefix, with the Proton and Steam root it runs with (the root whose library holds
// it, else the first of the user's roots; none for Heroic's). A compatdata folder given
// itself, without a system.reg but with pfx/system.reg, stands for its pfx. Any other
// folder is a prefix of the user's own, without a manager. Reads the launchers' records
// under $HOME, never a registry file. Empty on Windows.
[[nodiscard]] WinePrefix DescribePrefix(const std::string& folder);

// Whether the game is found in a Wine prefix at all: on Linux, not on Windows.
[[nodiscard]] bool GameRunsInAWinePrefix();

}  // namespace platform
