#include "platform/wine/HeroicConfig.h"

#include <nlohmann/json.hpp>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/wine/PrefixFolders.h"

namespace platform {

namespace {

std::string StringMember(const nlohmann::json& object, const char* name)
{
    const auto member = object.find(name);
    return member != object.end() && member->is_string() ? member->get<std::string>() : std::string();
}

WinePrefix ProtonPlace(const std::string& compatData, std::string protonFolder)
{
    WinePrefix place;
    place.folder = compatData + "/pfx";
    place.launcher = PrefixLauncher::Heroic;
    place.proton = true;
    place.protonFolder = std::move(protonFolder);
    place.compatData = compatData;
    return place;
}

WinePrefix WinePlace(const std::string& folder, std::string wine)
{
    WinePrefix place;
    place.folder = folder;
    place.managerWine = std::move(wine);
    place.launcher = PrefixLauncher::Heroic;
    return place;
}

// A Proton game's prefix is the pfx folder in its winePrefix, and its bin the proton script.
void AddConfiguredGames(std::vector<WinePrefix>& places, const std::string& file, const std::string& home)
{
    const auto text = ReadWholeFile(file);
    if (!text)
        return;
    for (const HeroicGame& game : ParseHeroicGamesConfig(*text)) {
        const std::string prefix = WithoutSlash(ExpandHome(game.winePrefix, home));
        // A bin that names no folder names no Proton.
        const std::string bin = WithoutSlash(game.wineBin);
        if (game.wineType == "proton")
            places.push_back(ProtonPlace(prefix, bin.find('/') == std::string::npos ? std::string() : FolderOf(bin)));
        else
            places.push_back(WinePlace(prefix, game.wineType == "wine" ? game.wineBin : std::string()));
    }
}

}  // namespace

std::vector<HeroicGame> ParseHeroicGamesConfig(std::string_view text)
{
    std::vector<HeroicGame> games;
    if (text.size() > HeroicConfigMaxSize)
        return games;
    const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
    if (!file.is_object())
        return games;
    for (const nlohmann::json& game : file) {
        if (!game.is_object())
            continue;
        HeroicGame entry;
        entry.winePrefix = StringMember(game, "winePrefix");
        if (entry.winePrefix.empty())
            continue;
        if (const auto version = game.find("wineVersion"); version != game.end() && version->is_object()) {
            entry.wineBin = StringMember(*version, "bin");
            entry.wineType = StringMember(*version, "type");
        }
        games.push_back(std::move(entry));
    }
    return games;
}

std::vector<WinePrefix> HeroicPrefixes(const std::string& home, const std::string& anyProton)
{
    std::vector<WinePrefix> places;
    for (const std::string& config :
         {home + "/.config/heroic", home + "/.var/app/com.heroicgameslauncher.hgl/config/heroic"}) {
        for (const std::string& file : SortedEntries(config + "/GamesConfig")) {
            if (file.ends_with(".json") && FileExists(file))
                AddConfiguredGames(places, file, home);
        }
    }
    const std::string prefixes = home + "/Games/Heroic/Prefixes";
    for (const std::string& parent : {prefixes + "/default", prefixes}) {
        for (const std::string& folder : SortedEntries(parent)) {
            if (FileExists(folder + "/system.reg"))
                places.push_back(WinePlace(folder, {}));
            else if (FileExists(folder + "/pfx/system.reg"))
                places.push_back(ProtonPlace(folder, anyProton));
        }
    }
    return places;
}

}  // namespace platform
