#include "platform/wine/WinePrefixes.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>

#include <yaml-cpp/yaml.h>

#include "platform/Files.h"
#include "platform/WinePrefix.h"
#include "platform/posix/HomeFolder.h"
#include "platform/wine/HeroicConfig.h"
#include "platform/wine/PrefixFolders.h"
#include "platform/wine/SteamLibraries.h"
#include "platform/wine/WineRegistry.h"

namespace platform {

namespace {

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
    try {
        YAML::Node node = YAML::LoadFile(file);
        for (const char* key : keys) {
            if (!node.IsMap())
                return std::nullopt;
            node = node[key];
        }
        if (!node.IsScalar() || node.Scalar().empty())
            return std::nullopt;
        return node.Scalar();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

WinePrefixPlace ManagedPlace(std::string folder, std::string managerWine, PrefixLauncher launcher)
{
    WinePrefixPlace place;
    place.folder = std::move(folder);
    place.managerWine = std::move(managerWine);
    place.launcher = launcher;
    return place;
}

class PrefixList {
public:
    void Add(WinePrefixPlace place)
    {
        place.folder = WithoutTrailingSlashes(std::move(place.folder));
        if (place.folder.empty() || !FolderExists(place.folder))
            return;
        const bool known = std::any_of(places_.begin(), places_.end(),
                                       [&](const WinePrefixPlace& other) { return other.folder == place.folder; });
        if (!known)
            places_.push_back(std::move(place));
    }
    std::vector<WinePrefixPlace> Take() { return std::move(places_); }

private:
    std::vector<WinePrefixPlace> places_;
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
            list.Add(ManagedPlace(ExpandHome(*prefix, home), version ? runners + *version + "/bin/wine" : std::string(),
                                  PrefixLauncher::Lutris));
        }
    }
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
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

const std::vector<PrefixLauncher> KindsLookedIn = {PrefixLauncher::None,        PrefixLauncher::Lutris,
                                                   PrefixLauncher::Bottles,     PrefixLauncher::PlayOnLinux,
                                                   PrefixLauncher::Steam,       PrefixLauncher::Heroic};

struct Remembered {
    std::string home;
    std::optional<std::string> variable;
    WinePrefixPlace place;
    PrefixSearch search;
};
std::optional<Remembered> lastChoice;

WinePrefixPlace DotWine(const std::string& home)
{
    WinePrefixPlace place;
    place.folder = WithoutTrailingSlashes(home + "/.wine");
    return place;
}

bool SameFolder(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    const auto identity = FolderIdentity(a);
    return identity && identity == FolderIdentity(b);
}

}  // namespace

std::vector<WinePrefixPlace> UserWinePrefixes(const std::string& home)
{
    PrefixList list;
    list.Add(DotWine(home));
    AddLutris(list, home);
    AddBottles(list, home + "/.local/share/bottles");
    AddBottles(list, home + "/.var/app/com.usebottles.bottles/data/bottles");
    for (const std::string& folder : SortedEntries(home + "/.PlayOnLinux/wineprefix"))
        list.Add(ManagedPlace(folder, {}, PrefixLauncher::PlayOnLinux));
    const SteamInstalls steam(home);
    for (WinePrefixPlace& place : steam.Prefixes())
        list.Add(std::move(place));
    for (WinePrefixPlace& place : HeroicPrefixes(home, steam.NewestProton()))
        list.Add(std::move(place));
    return list.Take();
}

WinePrefixPlace DescribePrefix(const std::string& given)
{
    std::string folder = WithoutTrailingSlashes(given);
    if (!FileExists(folder + "/system.reg") && FileExists(folder + "/pfx/system.reg"))
        folder += "/pfx";
    const std::string home = HomeFolder();
    const SteamInstalls steam(home);
    if (auto place = steam.Describe(folder)) {
        place->folder = folder;
        return *place;
    }
    for (WinePrefixPlace& place : HeroicPrefixes(home, steam.NewestProton())) {
        if (place.proton && SameFolder(place.folder, folder)) {
            place.folder = folder;
            return place;
        }
    }
    WinePrefixPlace place;
    place.folder = folder;
    const std::string parent = ParentFolder(folder);
    if (folder.ends_with("/pfx") && (FileExists(parent + "/version") || FileExists(parent + "/config_info"))) {
        place.proton = true;
        place.compatData = parent;
        place.steamRoot = steam.FirstRoot();
        place.protonFolder = steam.ProtonFor(steam.FirstRoot(), {});
    }
    return place;
}

const WinePrefixPlace* PrefixHoldingKey(const std::vector<WinePrefixPlace>& prefixes,
                                        const std::vector<std::string>& keys, int* read)
{
    struct Candidate {
        const WinePrefixPlace* place;
        std::int64_t written;
    };
    std::vector<Candidate> candidates;
    for (const WinePrefixPlace& place : prefixes) {
        if (const auto written = RegistryWriteTime(place.folder))
            candidates.push_back({&place, *written});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.written > b.written; });
    int filesRead = 0;
    const WinePrefixPlace* holding = nullptr;
    for (const Candidate& candidate : candidates) {
        const auto text = ReadWholeFile(candidate.place->folder + "/system.reg");
        if (!text)
            continue;
        ++filesRead;
        if (std::any_of(keys.begin(), keys.end(), [&](const std::string& key) { return WineRegistryKeyExists(*text, key); })) {
            holding = candidate.place;
            break;
        }
    }
    if (read)
        *read = filesRead;
    return holding;
}

WinePrefixPlace ChooseWinePrefix(const std::vector<std::string>& keys)
{
    lastChoice.reset();
    const std::string home = HomeFolder();
    Remembered choice{home, Variable("WINEPREFIX"), {}, {}};
    if (choice.variable) {
        choice.place = DescribePrefix(*choice.variable);
        choice.search.variablePrefix = choice.place.folder;
        choice.search.prefixesRead = RegistryWriteTime(choice.place.folder) ? 1 : 0;
    } else {
        const auto prefixes = UserWinePrefixes(home);
        choice.search.kinds = KindsLookedIn;
        const WinePrefixPlace* holding = PrefixHoldingKey(prefixes, keys, &choice.search.prefixesRead);
        choice.place = holding ? *holding : DotWine(home);
    }
    lastChoice = choice;
    return choice.place;
}

WinePrefixPlace WinePrefixUsed()
{
    const auto variable = Variable("WINEPREFIX");
    if (lastChoice && lastChoice->variable == variable && lastChoice->home == HomeFolder())
        return lastChoice->place;
    return variable ? DescribePrefix(*variable) : DotWine(HomeFolder());
}

std::string WinePrefixInUse()
{
    return WinePrefixUsed().folder;
}

PrefixLauncher WinePrefixLauncherInUse()
{
    return WinePrefixUsed().launcher;
}

PrefixSearch LastPrefixSearch()
{
    if (lastChoice && lastChoice->variable == Variable("WINEPREFIX") && lastChoice->home == HomeFolder())
        return lastChoice->search;
    PrefixSearch search;
    if (const auto variable = Variable("WINEPREFIX"))
        search.variablePrefix = WithoutTrailingSlashes(*variable);
    else
        search.kinds = KindsLookedIn;
    return search;
}

}  // namespace platform
