/*
 * Finds the folders where Wine keeps a user's Windows environments and settles on the one to run
 * in. UserWinePrefixes gathers candidates through a PrefixList, from fixed places under home and
 * from the YAML records of the managers. PrefixHoldingKey then ranks them by the write time of
 * system.reg and searches their text for the keys. ChooseWinePrefix joins the two and keeps its
 * result in lastChoice, which WinePrefixUsed answers from as long as the environment still
 * matches. Without a usable choice, both fall back to DefaultPrefix.
 */
#include "platform/wine/WinePrefixes.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

#include <yaml-cpp/yaml.h>

#include "platform/Files.h"
#include "platform/WinePrefix.h"
#include "platform/common/TextAndPaths.h"
#include "platform/posix/HomeFolder.h"
#include "platform/wine/WineRegistry.h"

namespace platform {

namespace {

namespace fs = std::filesystem;
using detail::FsPath;
using detail::Utf8;

std::string WithoutTrailingSlashes(std::string path)
{
    // The size check keeps the root "/" whole: "/a//" becomes "/a", but "/" stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::optional<std::string> Variable(const char* name)
{
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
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
            // Tested before each step down: a record whose "game" is plain text ends here. A
            // missing key gives a node that is neither map nor scalar, so it fails this test or
            // the one after the loop.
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

// The entries of a folder, sorted by name so that the order does not depend on the file system.
std::vector<std::string> SortedEntries(const std::string& folder)
{
    std::vector<std::string> entries;
    std::error_code error;
    // A folder that cannot be opened gives an empty list; an error on the way ends the walk and
    // keeps the entries found so far.
    for (fs::directory_iterator it(FsPath(folder), error), end; !error && it != end; it.increment(error))
        entries.push_back(Utf8(it->path()));
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string ExpandHome(const std::string& path, const std::string& home)
{
    // With home "/home/u", "~/pfx" becomes "/home/u/pfx"; "~other/pfx" is left as it is.
    if (path == "~" || path.starts_with("~/"))
        return home + path.substr(1);
    return path;
}

// Collects prefixes in the order they are added. The first entry for a folder wins, together with
// its managerWine, so sources that know the wine must be added before those that do not.
class PrefixList {
public:
    void Add(std::string folder, std::string managerWine = {})
    {
        folder = WithoutTrailingSlashes(std::move(folder));
        if (folder.empty() || !FolderExists(folder))
            return;
        const bool known = std::any_of(places_.begin(), places_.end(),
                                       [&](const WinePrefixPlace& place) { return place.folder == folder; });
        if (!known)
            places_.push_back({std::move(folder), std::move(managerWine)});
    }
    // Moves the list out, so it is the last call on the object.
    std::vector<WinePrefixPlace> Take() { return std::move(places_); }

private:
    std::vector<WinePrefixPlace> places_;
};

void AddLutris(PrefixList& list, const std::string& home)
{
    const std::string runners = home + "/.local/share/lutris/runners/wine/";
    // The game files come before ~/Games because they name the wine: a folder there that a game
    // file has already listed keeps that wine.
    for (const std::string& file : SortedEntries(home + "/.config/lutris/games")) {
        if (!file.ends_with(".yml"))
            continue;
        const auto prefix = YamlString(file, {"game", "prefix"});
        if (!prefix)
            continue;
        const auto version = YamlString(file, {"wine", "version"});
        // Version "X" gives <home>/.local/share/lutris/runners/wine/X/bin/wine. Whether that
        // program exists is not checked here.
        list.Add(ExpandHome(*prefix, home), version ? runners + *version + "/bin/wine" : std::string());
    }
    for (const std::string& folder : SortedEntries(home + "/Games"))
        list.Add(folder);
}

void AddBottles(PrefixList& list, const std::string& bottlesData)
{
    for (const std::string& bottle : SortedEntries(bottlesData + "/bottles")) {
        const auto runner = YamlString(bottle + "/bottle.yml", {"Runner"});
        // A bottle without a readable bottle.yml or Runner is still listed, with no wine of its
        // own.
        list.Add(bottle, runner ? bottlesData + "/runners/" + *runner + "/bin/wine" : std::string());
    }
}

std::optional<std::int64_t> RegistryWriteTime(const std::string& prefix)
{
    struct stat info;
    if (::stat((prefix + "/system.reg").c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // Nanoseconds in one number, so that files written within the same second still sort: 2 s and
    // 5 ns give 2000000005.
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

struct Remembered {
    // The home folder the choice was made under; WinePrefixUsed compares it with the current one.
    std::string home;
    WinePrefixPlace place;
};
// Empty until ChooseWinePrefix has run, and again after a run that found WINEPREFIX set.
std::optional<Remembered> lastChoice;

// The folder is not checked for existence, and managerWine stays empty.
WinePrefixPlace DefaultPrefix()
{
    if (const auto fromEnvironment = Variable("WINEPREFIX"))
        return {WithoutTrailingSlashes(*fromEnvironment), {}};
    return {WithoutTrailingSlashes(HomeFolder() + "/.wine"), {}};
}

}  // namespace

std::vector<WinePrefixPlace> UserWinePrefixes(const std::string& home)
{
    PrefixList list;
    // First in the list, so it wins when write times are equal.
    list.Add(home + "/.wine");
    AddLutris(list, home);
    AddBottles(list, home + "/.local/share/bottles");
    AddBottles(list, home + "/.var/app/com.usebottles.bottles/data/bottles");
    for (const std::string& folder : SortedEntries(home + "/.PlayOnLinux/wineprefix"))
        list.Add(folder);
    return list.Take();
}

const WinePrefixPlace* PrefixHoldingKey(const std::vector<WinePrefixPlace>& prefixes,
                                        const std::vector<std::string>& keys)
{
    struct Candidate {
        // Points into the caller's vector, as does the returned pointer: it holds only while that
        // vector lives unchanged.
        const WinePrefixPlace* place;
        std::int64_t written;
    };
    std::vector<Candidate> candidates;
    for (const WinePrefixPlace& place : prefixes) {
        if (const auto written = RegistryWriteTime(place.folder))
            candidates.push_back({&place, *written});
    }
    // Stable, so that equal times keep the list order: times 5, 9, 9 are tried as second, third,
    // first.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.written > b.written; });
    for (const Candidate& candidate : candidates) {
        const auto text = ReadWholeFile(candidate.place->folder + "/system.reg", nullptr);
        if (!text)
            continue;
        // The newer file wins over the order of the keys: one holding only the last key is chosen
        // before an older one holding the first.
        for (const std::string& key : keys) {
            if (WineRegistryKeyExists(*text, key))
                return candidate.place;
        }
    }
    return nullptr;
}

WinePrefixPlace ChooseWinePrefix(const std::vector<std::string>& keys)
{
    // Cleared first, so that the early return below leaves no older choice behind.
    lastChoice.reset();
    if (Variable("WINEPREFIX"))
        return DefaultPrefix();
    const std::string home = HomeFolder();
    const auto prefixes = UserWinePrefixes(home);
    const WinePrefixPlace* holding = PrefixHoldingKey(prefixes, keys);
    // Copied, because holding points into the local prefixes. The default is remembered too when
    // no prefix holds a key.
    WinePrefixPlace chosen = holding ? *holding : DefaultPrefix();
    lastChoice = Remembered{home, chosen};
    return chosen;
}

WinePrefixPlace WinePrefixUsed()
{
    if (lastChoice && !Variable("WINEPREFIX") && lastChoice->home == HomeFolder())
        return lastChoice->place;
    return DefaultPrefix();
}

std::string WinePrefixInUse()
{
    return WinePrefixUsed().folder;
}

}  // namespace platform
