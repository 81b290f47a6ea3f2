/*
 * Looks through the Steam roots under a home folder once, in the constructor, and keeps their
 * library folders, compatibility tools and the mapping from title ids to tool names. The const
 * methods answer from that state, but still go to the disk for the prefixes and for the proton
 * file of a folder. Prefixes and Describe both end in Place, which joins a compatdata folder with
 * the Proton that ProtonFor picks. Where several roots or libraries match, the first one wins, so
 * the constructor's order of candidates decides the outcome.
 */
#include "platform/wine/SteamInstalls.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/common/NameCase.h"
#include "platform/common/Utf8Paths.h"
#include "platform/wine/PrefixFolders.h"
#include "platform/wine/Vdf.h"

namespace platform {

namespace {

namespace fs = std::filesystem;
using detail::FsPath;
using detail::Utf8;

// The first block of that name at any depth of the file.
const VdfNode* FindBlock(const VdfNode& node, std::string_view name)
{
    // Depth first, in the file's order: a match nested inside an earlier block wins over a
    // shallower one in a later block. A plain string with the name does not count. The pointer
    // leads into the given tree and is valid only as long as that tree is.
    for (const VdfNode& child : node.children) {
        if (!child.block)
            continue;
        if (detail::EqualNoCase(child.key, name))
            return &child;
        if (const VdfNode* found = FindBlock(child, name))
            return found;
    }
    return nullptr;
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The libraries that libraryfolders.vdf names: "libraryfolders" { "0" { "path" "..." } },
// or the older "LibraryFolders" { "1" "..." }.
std::vector<std::string> ListedLibraries(const std::string& root)
{
    std::vector<std::string> libraries;
    // A missing or damaged file gives an empty list. The constructor puts the root itself in
    // front, so the root still has a library to look in.
    const auto file = ReadVdfFile(root + "/steamapps/libraryfolders.vdf");
    const VdfNode* folders = file ? file->Child("libraryfolders") : nullptr;
    if (!folders)
        return libraries;
    for (const VdfNode& entry : folders->children) {
        // Only numbered entries are libraries; the string of another key must not be taken for a
        // path.
        if (!AllDigits(entry.key))
            continue;
        const std::optional<std::string> path = entry.block ? entry.String("path") : entry.value;
        if (path && !path->empty())
            libraries.push_back(WithoutSlash(*path));
    }
    return libraries;
}

// The numbers in a Proton folder's name, "Proton 5.13" giving {5, 13}.
std::vector<long> VersionNumbers(std::string_view name)
{
    std::vector<long> numbers;
    for (std::size_t i = 0; i < name.size();) {
        if (name[i] < '0' || name[i] > '9') {
            ++i;
            continue;
        }
        long number = 0;
        // The cap is applied after each digit, so no step goes beyond 10000009, which fits even a
        // 32-bit long, while the rest of an overlong number is still consumed.
        for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
            number = std::min(number * 10 + (name[i] - '0'), 1000000L);
        numbers.push_back(number);
    }
    return numbers;
}

// The folder alone is not enough: without this file the callers go on to their next choice.
bool HoldsProton(const std::string& folder)
{
    return FileExists(folder + "/proton");
}

}  // namespace

SteamInstalls::SteamInstalls(const std::string& home)
{
    std::set<std::string> seenRoots;
    // Shared by all roots, so a library listed by two of them belongs to the first. Describe
    // relies on this to name one owner.
    std::set<std::string> seenLibraries;
    for (const char* candidate : {"/.local/share/Steam", "/.steam/steam", "/.steam/root",
                                  "/.var/app/com.valvesoftware.Steam/.local/share/Steam"}) {
        const std::string folder = home + candidate;
        const auto identity = FolderIdentity(folder);
        if (!identity || !seenRoots.insert(*identity).second)
            continue;
        Root root;
        root.folder = folder;
        std::vector<std::string> libraries{folder};
        for (std::string& listed : ListedLibraries(folder))
            libraries.push_back(std::move(listed));
        for (std::string& library : libraries) {
            // Compared by identity and not by spelling, as the list may name the root again or
            // reach a library through a link. A library without an identity is left out.
            const auto libraryIdentity = FolderIdentity(library);
            if (libraryIdentity && seenLibraries.insert(*libraryIdentity).second)
                root.libraries.push_back(std::move(library));
        }
        // Every tool's compatibilitytool.vdf names it under compat_tools, with its folder
        // relative to the file's.
        for (const std::string& toolFolder : SortedEntries(folder + "/compatibilitytools.d")) {
            const auto file = ReadVdfFile(toolFolder + "/compatibilitytool.vdf");
            const VdfNode* tools = file ? file->Child("compatibilitytools") : nullptr;
            tools = tools ? tools->Child("compat_tools") : nullptr;
            if (!tools)
                continue;
            for (const VdfNode& tool : tools->children) {
                const auto installPath = tool.block ? tool.String("install_path") : std::nullopt;
                // The first tool of a name is kept, so a tool in an earlier root hides its
                // namesake in a later one.
                if (!installPath || tools_.contains(tool.key))
                    continue;
                // An install_path of "." makes ".../compatibilitytools.d/X/." and, normalized,
                // ".../X/", whose slash is then dropped. An absolute install_path replaces
                // toolFolder altogether, as operator/ does for absolute paths.
                const fs::path place = (FsPath(toolFolder) / FsPath(*installPath)).lexically_normal();
                tools_.emplace(tool.key, WithoutSlash(Utf8(place)));
            }
        }
        // Read once for all the root's prefixes: the file may map thousands of titles.
        const auto config = ReadVdfFile(folder + "/config/config.vdf");
        // The block lies some levels down in the file, hence the search at any depth. The pointer
        // leads into config, which has to live until the loop is done.
        if (const VdfNode* mapping = config ? FindBlock(*config, "CompatToolMapping") : nullptr) {
            for (const VdfNode& entry : mapping->children) {
                const auto name = entry.block ? entry.String("name") : std::nullopt;
                if (name && !name->empty())
                    root.toolOf.emplace(entry.key, *name);
            }
        }
        roots_.push_back(std::move(root));
    }
    // Must come last: it walks roots_ and their libraries, which are complete only now.
    newestProton_ = FindNewestProton();
}

const std::string& SteamInstalls::FirstRoot() const
{
    // Static, so that the returned reference stays valid when there is no root.
    static const std::string none;
    return roots_.empty() ? none : roots_.front().folder;
}

WinePrefix SteamInstalls::Place(const Root& root, const std::string& compatData, const std::string& id) const
{
    WinePrefix place;
    place.folder = compatData + "/pfx";
    place.launcher = PrefixLauncher::Steam;
    place.proton = true;
    place.protonFolder = ProtonFor(root.folder, id);
    place.compatData = compatData;
    place.steamRoot = root.folder;
    return place;
}

std::vector<WinePrefix> SteamInstalls::Prefixes() const
{
    std::vector<WinePrefix> places;
    for (const Root& root : roots_) {
        for (const std::string& library : root.libraries) {
            for (const std::string& compatData : SortedEntries(library + "/steamapps/compatdata")) {
                if (FolderExists(compatData + "/pfx"))
                    places.push_back(Place(root, compatData, NameOf(compatData)));
            }
        }
    }
    return places;
}

// Decides by the names in the path alone: for "/lib/steamapps/compatdata/620/pfx" the parents must
// be called compatdata and steamapps, and "620" becomes the id. Whether the prefix exists is not
// checked.
std::optional<WinePrefix> SteamInstalls::Describe(const std::string& pfx) const
{
    const std::string path = WithoutSlash(pfx);
    const std::string compatData = FolderOf(path);
    const std::string compatDataFolder = FolderOf(compatData);
    const std::string steamapps = FolderOf(compatDataFolder);
    if (NameOf(path) != "pfx" || NameOf(compatDataFolder) != "compatdata" || NameOf(steamapps) != "steamapps")
        return std::nullopt;
    const auto library = FolderIdentity(FolderOf(steamapps));
    const Root* owner = nullptr;
    for (const Root& root : roots_) {
        for (const std::string& known : root.libraries) {
            // Identities are compared so that a library reached through a link still finds its
            // root.
            if (!owner && library && FolderIdentity(known) == library)
                owner = &root;
        }
    }
    // Declared out here because owner may point to it until Place has returned.
    const Root outside;
    if (!owner)
        owner = roots_.empty() ? &outside : &roots_.front();
    return Place(*owner, compatData, NameOf(compatData));
}

std::string SteamInstalls::ProtonFor(const std::string& root, const std::string& id) const
{
    // The root is matched by its exact text, so callers pass a folder as roots_ holds it. An
    // unknown root falls to the newest Proton.
    const auto owner = std::find_if(roots_.begin(), roots_.end(), [&](const Root& known) { return known.folder == root; });
    if (owner != roots_.end()) {
        // The title's own choice, then the one Steam makes for all other titles ("0").
        for (const std::string& key : {id, std::string("0")}) {
            const auto name = owner->toolOf.find(key);
            if (name == owner->toolOf.end())
                continue;
            // A mapped tool whose folder has no proton file is not an end: Valve's own names are
            // tried next, then the "0" entry, then the newest Proton.
            if (const auto tool = tools_.find(name->second); tool != tools_.end() && HoldsProton(tool->second))
                return tool->second;
            if (std::string valve = ValveProton(name->second); !valve.empty())
                return valve;
        }
    }
    return newestProton_;
}

// Valve's own Protons are named proton_9, proton_513, proton_experimental or proton_hotfix in
// the mapping and installed as "Proton 9.0", "Proton 5.13", "Proton - Experimental" and
// "Proton Hotfix" in a library's steamapps/common.
std::string SteamInstalls::ValveProton(const std::string& toolName) const
{
    if (!toolName.starts_with("proton_"))
        return {};
    const std::string rest = toolName.substr(7);
    std::vector<std::string> names;
    if (rest == "experimental")
        names.push_back("Proton - Experimental");
    else if (rest == "hotfix")
        names.push_back("Proton Hotfix");
    else if (AllDigits(rest)) {
        // "63" is 6.3 and "10" is 10.0: every split is tried, the shorter major first.
        for (std::size_t major = 1; major <= rest.size(); ++major) {
            // "513" gives "Proton 5.13", "Proton 51.3" and "Proton 513.0"; "10" gives "Proton 1.0"
            // before "Proton 10.0".
            const std::string minor = rest.substr(major);
            names.push_back("Proton " + rest.substr(0, major) + "." + (minor.empty() ? "0" : minor));
        }
    }
    // The name is the outer loop, so an earlier name in the last library beats a later name in the
    // first.
    for (const std::string& name : names) {
        for (const Root& root : roots_) {
            for (const std::string& library : root.libraries) {
                const std::string folder = library + "/steamapps/common/" + name;
                if (HoldsProton(folder))
                    return folder;
            }
        }
    }
    return {};
}

std::string SteamInstalls::FindNewestProton() const
{
    std::string newest;
    std::vector<long> newestVersion;
    for (const Root& root : roots_) {
        for (const std::string& library : root.libraries) {
            for (const std::string& folder : SortedEntries(library + "/steamapps/common")) {
                const std::string name = NameOf(folder);
                if (!name.starts_with("Proton") || !HoldsProton(folder))
                    continue;
                // Versions compare number by number: {5, 13} is above {5, 9}, where the text
                // "5.13" would sort below "5.9". A name without digits gives an empty list, which
                // is below every other.
                std::vector<long> version = VersionNumbers(name);
                // The first found of equal versions is kept; a numbered one beats none.
                if (newest.empty() || version > newestVersion) {
                    newest = folder;
                    newestVersion = std::move(version);
                }
            }
        }
    }
    return newest;
}

}  // namespace platform
