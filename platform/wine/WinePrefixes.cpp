/*
 * Collects the Wine prefixes that the launchers keep under a home folder, describes a single one
 * from its path, and chooses the one to use for a registry key. UserWinePrefixes passes each
 * launcher's folders through PrefixList, and the order of that list later breaks ties in
 * PrefixHoldingKey. ChooseWinePrefix takes the WINEPREFIX variable first, then the remembered
 * folder if it holds the key, then the search over the user's prefixes, and falls back to ~/.wine.
 * DescribePrefix recovers the Proton details of a bare path from what Steam and Heroic have on
 * record.
 */
#include "platform/wine/WinePrefixes.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>

#include <yaml-cpp/yaml.h>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/WinePrefix.h"
#include "platform/HomeFolder.h"
#include "platform/wine/HeroicConfig.h"
#include "platform/wine/PrefixFolders.h"
#include "platform/wine/SteamInstalls.h"
#include "platform/wine/RegistryFile.h"

namespace platform {

namespace {

// A variable set to nothing counts as unset. The value is copied because a later change of the
// environment may invalidate getenv's pointer.
std::optional<std::string> Variable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

// A string at the path of keys in a YAML file; nothing when the file cannot be read or
// parsed or holds no string there.
std::optional<std::string> YamlString(const std::string& file, std::initializer_list<const char*> keys)
{
    // LoadFile throws for a missing file as well as for a malformed one; a launcher's broken
    // record must not stop the search.
    try {
        YAML::Node node = YAML::LoadFile(file);
        for (const char* key : keys) {
            if (!node.IsMap())
                return std::nullopt;
            // A missing key gives an undefined node, neither map nor scalar, so the next check
            // ends in nothing.
            node = node[key];
        }
        if (!node.IsScalar() || node.Scalar().empty())
            return std::nullopt;
        return node.Scalar();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

WinePrefix ManagedPlace(std::string folder, std::string managerWine, PrefixLauncher launcher)
{
    WinePrefix place;
    place.folder = std::move(folder);
    place.managerWine = std::move(managerWine);
    place.launcher = launcher;
    return place;
}

class PrefixList {
public:
    void Add(WinePrefix place)
    {
        place.folder = WithoutSlash(place.folder);
        if (place.folder.empty() || !FolderExists(place.folder))
            return;
        // The first entry for a folder stays, with its launcher and Wine. The order of the Add
        // calls thus decides whose details a shared folder carries.
        const bool known = std::any_of(places_.begin(), places_.end(),
                                       [&](const WinePrefix& other) { return other.folder == place.folder; });
        if (!known)
            places_.push_back(std::move(place));
    }
    // Leaves the list moved from, so it is the last call on it.
    std::vector<WinePrefix> Take() { return std::move(places_); }

private:
    std::vector<WinePrefix> places_;
};

void AddLutris(PrefixList& list, const std::string& home)
{
    const std::string runners = home + "/.local/share/lutris/runners/wine/";
    // Lutris 0.5.15 moved its game files from ~/.config to ~/.local/share.
    for (const char* games : {"/.config/lutris/games", "/.local/share/lutris/games"}) {
        for (const std::string& file : SortedEntries(home + games)) {
            if (!file.ends_with(".yml"))
                continue;
            const auto prefix = YamlString(file, {"game", "prefix"});
            if (!prefix)
                continue;
            const auto version = YamlString(file, {"wine", "version"});
            // A version "abc" gives ".../runners/wine/abc/bin/wine", which is not checked for
            // existence here. Without a version the manager's Wine stays empty.
            list.Add(ManagedPlace(ExpandHome(*prefix, home), version ? runners + *version + "/bin/wine" : std::string(),
                                  PrefixLauncher::Lutris));
        }
    }
    // After the game files, so that a folder one of them names keeps the Wine version found there.
    // Folders here that are no prefixes get listed too; PrefixHoldingKey drops them for want of a
    // system.reg.
    for (const std::string& folder : SortedEntries(home + "/Games"))
        list.Add(ManagedPlace(folder, {}, PrefixLauncher::Lutris));
}

void AddBottles(PrefixList& list, const std::string& bottlesData)
{
    for (const std::string& bottle : SortedEntries(bottlesData + "/bottles")) {
        const auto runner = YamlString(bottle + "/bottle.yml", {"Runner"});
        list.Add(ManagedPlace(bottle, runner ? bottlesData + "/runners/" + *runner + "/bin/wine" : std::string(),
                              PrefixLauncher::Bottles));
    }
}

std::optional<std::int64_t> RegistryWriteTime(const std::string& prefix)
{
    struct stat info;
    if (::stat((prefix + "/system.reg").c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // Nanoseconds, so that two files written within one second still have an order. The cast comes
    // before the multiplication to keep it in 64 bits: 1 s and 5 ns give 1000000005.
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// Has to match the launchers that UserWinePrefixes goes through; one added there belongs here too.
const std::vector<PrefixLauncher> KindsLookedIn = {PrefixLauncher::None,        PrefixLauncher::Lutris,
                                                   PrefixLauncher::Bottles,     PrefixLauncher::PlayOnLinux,
                                                   PrefixLauncher::Steam,       PrefixLauncher::Heroic};

WinePrefix DotWine(const std::string& home)
{
    WinePrefix place;
    place.folder = WithoutSlash(home + "/.wine");
    return place;
}

bool SameFolder(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    const auto identity = FolderIdentity(a);
    // Two folders without an identity would compare equal, hence the check that the first has one.
    return identity && identity == FolderIdentity(b);
}

}  // namespace

std::vector<WinePrefix> UserWinePrefixes(const std::string& home)
{
    PrefixList list;
    list.Add(DotWine(home));
    AddLutris(list, home);
    AddBottles(list, home + "/.local/share/bottles");
    AddBottles(list, home + "/.var/app/com.usebottles.bottles/data/bottles");
    for (const std::string& folder : SortedEntries(home + "/.PlayOnLinux/wineprefix"))
        list.Add(ManagedPlace(folder, {}, PrefixLauncher::PlayOnLinux));
    // Built ahead of the Heroic step, which needs its newest Proton.
    const SteamInstalls steam(home);
    for (WinePrefix& place : steam.Prefixes())
        list.Add(std::move(place));
    for (WinePrefix& place : HeroicPrefixes(home, steam.NewestProton()))
        list.Add(std::move(place));
    return list.Take();
}

WinePrefix DescribePrefix(const std::string& given)
{
    std::string folder = WithoutSlash(given);
    // A compatdata folder may be given in place of the pfx inside it. The step down is made only
    // when the registry is found there and not in the folder itself.
    if (!FileExists(folder + "/system.reg") && FileExists(folder + "/pfx/system.reg"))
        folder += "/pfx";
    const std::string home = HomeFolder();
    const SteamInstalls steam(home);
    if (auto place = steam.Describe(folder)) {
        place->folder = folder;
        return *place;
    }
    for (WinePrefix& place : HeroicPrefixes(home, steam.NewestProton())) {
        // Heroic may spell the same folder in another way, so identities decide and the caller's
        // spelling is kept. Its prefixes without Proton are not matched and get the plain
        // description below.
        if (place.proton && SameFolder(place.folder, folder)) {
            place.folder = folder;
            return place;
        }
    }
    WinePrefix place;
    place.folder = folder;
    const std::string parent = FolderOf(folder);
    // No record knows the prefix, but a pfx beside a version or config_info file is the layout of
    // a Proton data folder.
    if (folder.ends_with("/pfx") && (FileExists(parent + "/version") || FileExists(parent + "/config_info"))) {
        place.proton = true;
        place.compatData = parent;
        place.steamRoot = steam.FirstRoot();
        // With no id to look up, this comes down to the tool the first root maps to "0", or else
        // the newest Proton.
        place.protonFolder = steam.ProtonFor(steam.FirstRoot(), {});
    }
    return place;
}

KeyHolder PrefixHoldingKey(const std::vector<WinePrefix>& prefixes, const std::vector<std::string>& keys)
{
    struct Candidate {
        // Points into prefixes, which may be a temporary of the caller; the holder therefore gets
        // a copy of the prefix.
        const WinePrefix* place;
        std::int64_t written;
    };
    std::vector<Candidate> candidates;
    for (const WinePrefix& place : prefixes) {
        if (const auto written = RegistryWriteTime(place.folder))
            candidates.push_back({&place, *written});
    }
    // Stable, so that files written at the same time keep the order of the list.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.written > b.written; });
    KeyHolder holder;
    for (const Candidate& candidate : candidates) {
        const auto text = ReadWholeFile(candidate.place->folder + "/system.reg");
        if (!text)
            continue;
        ++holder.filesRead;
        // The keys are alternatives: one of them is enough.
        if (std::any_of(keys.begin(), keys.end(), [&](const std::string& key) { return WineRegistryKeyExists(*text, key); })) {
            holder.prefix = *candidate.place;
            break;
        }
    }
    return holder;
}

PrefixChoice ChooseWinePrefix(const std::string& subkey, const std::string& remembered)
{
    PrefixChoice choice;
    if (const auto variable = Variable("WINEPREFIX")) {
        // Taken without looking for the key: the variable settles the choice.
        choice.prefix = DescribePrefix(*variable);
        choice.search.variablePrefix = choice.prefix.folder;
        const auto compatData = Variable("STEAM_COMPAT_DATA_PATH");
        choice.search.variable =
            compatData && WithoutSlash(*variable) == WithoutSlash(*compatData) + "/pfx" ? "STEAM_COMPAT_DATA_PATH" : "WINEPREFIX";
        choice.search.prefixesRead = RegistryWriteTime(choice.prefix.folder) ? 1 : 0;
        return choice;
    }
    // The user's own choice comes before the search: it is the prefix they named, also
    // where another one holds the game too and was used later.
    int rememberedRead = 0;
    if (!remembered.empty()) {
        const KeyHolder held = PrefixHoldingKey({DescribePrefix(remembered)}, RegistryKeysFor(subkey));
        if (held.prefix) {
            choice.prefix = *held.prefix;
            choice.search.prefixesRead = held.filesRead;
            return choice;
        }
        // Kept for the caller to report, while the search goes on among the user's prefixes.
        choice.search.rememberedWithoutKey = WithoutSlash(remembered);
        rememberedRead = held.filesRead;
    }
    const std::string home = HomeFolder();
    const KeyHolder holder = PrefixHoldingKey(UserWinePrefixes(home), RegistryKeysFor(subkey));
    // Without a holder this is ~/.wine, even if no such folder exists.
    choice.prefix = holder.prefix.value_or(DotWine(home));
    choice.search.kinds = KindsLookedIn;
    // One file read for the remembered prefix and three in the search make 4.
    choice.search.prefixesRead = rememberedRead + holder.filesRead;
    return choice;
}

bool GameRunsInAWinePrefix()
{
    return true;
}

}  // namespace platform
