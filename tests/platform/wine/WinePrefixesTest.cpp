// Finding the game's Wine prefix among the user's: ~/.wine and the prefixes that Lutris,
// Bottles, PlayOnLinux, Steam and Heroic keep, laid out in a temporary home folder as each
// launcher lays them out.
#include "platform/wine/WinePrefixes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/Registry.h"
#include "platform/WinePrefix.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// system.reg as Wine writes it, with the game's folder in the 32-bit view, or without the game.
const std::string RegistryWithGame =
    "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
    "[Software\\\\Wow6432Node\\\\vardo quil] 1700000000\n#time=1da0000000000000\n"
    "\"FilePathToHDD\"=\"C:\\\\Games\\\\Vardo Quil\"\n";
// A readable registry that merely lacks the game's key. Such a prefix still counts in
// prefixesRead, unlike one whose system.reg is missing.
const std::string RegistryWithoutGame =
    "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
    "[Software\\\\Wine] 1700000000\n#time=1da0000000000000\n\"Version\"=\"win10\"\n";

// A prefix with a C: drive holding the game's folder; its system.reg written at the given second.
void MakePrefix(const std::string& folder, const std::string& registry, long long writtenAt = 1700000000)
{
    // The game's folder is made even for a prefix whose registry lacks the game, so only the
    // registry can tell the prefixes apart.
    fs::create_directories(FsPath(folder + "/drive_c/Games/Vardo Quil"));
    fs::create_directories(FsPath(folder + "/dosdevices"));
    // The link's target is relative to dosdevices, so it leads to the drive_c beside it wherever
    // the temporary folder lies.
    fs::create_directory_symlink("../drive_c", FsPath(folder + "/dosdevices/c:"));
    WriteFile(folder + "/system.reg", registry);
    // Set after the write, since writing the file would put its time back to now. The choice
    // between several prefixes depends on this time.
    SetLastWriteTime(folder + "/system.reg", writtenAt);
}

// Lutris: a game file naming the prefix (as written, "~" and all) and its Wine version.
void LutrisGame(const std::string& home, const std::string& slug, const std::string& prefix,
                const std::string& version)
{
    // The prefix is pasted in unchanged, both as the prefix and as the start of exe, so a "~" or a
    // trailing slash passed by a test reaches the reader as it stands.
    std::string text = "game:\n  exe: " + prefix + "/drive_c/Games/Vardo Quil/JPvard.exe\n  prefix: " + prefix +
                       "\ngame_slug: " + slug + "\nname: Vardo Quil\nrunner: wine\nsystem: {}\n";
    // An empty version leaves out the whole wine section, and the reader is then expected to
    // report no manager's Wine.
    if (!version.empty())
        text += "wine:\n  version: " + version + "\n";
    WriteFile(home + "/.config/lutris/games/" + slug + "-1700000000.yml", text);
}

// Bottles: a folder for each bottle, with its runner in bottle.yml.
std::string Bottle(const std::string& bottlesData, const std::string& name, const std::string& runner)
{
    // Only the record is written here. Callers hand the returned folder to MakePrefix, which adds
    // the drive and the registry beside bottle.yml.
    const std::string folder = bottlesData + "/bottles/" + name;
    WriteFile(folder + "/bottle.yml",
              "Arch: win64\nName: " + name + "\nPath: " + name + "\nRunner: " + runner + "\nWindows: win10\n");
    return folder;
}

// Lutris 0.5.15 and later keep the game files under ~/.local/share.
void NewLutrisGame(const std::string& home, const std::string& slug, const std::string& prefix)
{
    // The Wine version is fixed here, so the case that uses this helper expects
    // wine-ge-8-26-x86_64 in its runner path.
    WriteFile(home + "/.local/share/lutris/games/" + slug + "-1700000000.yml",
              "game:\n  exe: " + prefix + "/drive_c/Games/Vardo Quil/JPvard.exe\n  prefix: " + prefix +
                  "\ngame_slug: " + slug + "\nrunner: wine\nwine:\n  version: wine-ge-8-26-x86_64\n");
}

// A Steam library's prefix for the app id, as Proton makes it: compatdata/<id> with Proton's
// own files beside pfx.
std::string SteamPrefix(const std::string& library, const std::string& id, const std::string& registry,
                        long long writtenAt = 1700000000)
{
    // This folder, not the prefix, is what gets returned. The prefix is pfx below it, so callers
    // append "/pfx" for the folder and use the value itself as compatData.
    const std::string compatData = library + "/steamapps/compatdata/" + id;
    MakePrefix(compatData + "/pfx", registry, writtenAt);
    WriteFile(compatData + "/version", "9.0-1\n");
    WriteFile(compatData + "/config_info", "9.0-1\n");
    return compatData;
}

// libraryfolders.vdf as Steam writes it now, the root itself as "0".
void LibraryFolders(const std::string& root, const std::vector<std::string>& libraries)
{
    // Each library becomes a numbered block with its folder under "path". Keys count from "0", so
    // callers pass the root first: {root, library} gives "0" for the root and "1" for the library.
    std::string text = "\"libraryfolders\"\n{\n";
    for (std::size_t i = 0; i < libraries.size(); ++i)
        text += "\t\"" + std::to_string(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" + libraries[i] +
                "\"\n\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"354713\"\n\t\t}\n\t}\n";
    WriteFile(root + "/steamapps/libraryfolders.vdf", text + "}\n");
}

// The older form, with the other libraries only, numbered from 1 beside two other values.
void OldLibraryFolders(const std::string& root, const std::vector<std::string>& libraries)
{
    std::string text = "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1600000000\"\n"
                       "\t\"ContentStatsID\"\t\t\"-1234\"\n";
    // Here a library is a plain string under its number, not a block, and the first one gets "1".
    // The root is not in the list, so a reader has to add it by itself.
    for (std::size_t i = 0; i < libraries.size(); ++i)
        text += "\t\"" + std::to_string(i + 1) + "\"\t\t\"" + libraries[i] + "\"\n";
    WriteFile(root + "/steamapps/libraryfolders.vdf", text + "}\n");
}

// config.vdf mapping app ids ("0": every other title) to compatibility tools by name.
void CompatToolMapping(const std::string& root, const std::vector<std::pair<std::string, std::string>>& mapping)
{
    // The mapping lies five blocks deep, and the five closing braces at the end match these
    // openings. A level added here needs its brace there too, or the text counts as damaged.
    std::string text = "\"InstallConfigStore\"\n{\n\t\"Software\"\n\t{\n\t\t\"Valve\"\n\t\t{\n\t\t\t\"Steam\"\n"
                       "\t\t\t{\n\t\t\t\t\"CompatToolMapping\"\n\t\t\t\t{\n";
    // The entry {"2000", "proton_8"} becomes a block "2000" whose "name" is proton_8. The name is
    // the tool's internal one, which need not be the name of its folder.
    for (const auto& [id, tool] : mapping)
        text += "\t\t\t\t\t\"" + id + "\"\n\t\t\t\t\t{\n\t\t\t\t\t\t\"name\"\t\t\"" + tool +
                "\"\n\t\t\t\t\t\t\"config\"\t\t\"\"\n\t\t\t\t\t\t\"priority\"\t\t\"250\"\n\t\t\t\t\t}\n";
    WriteFile(root + "/config/config.vdf", text + "\t\t\t\t}\n\t\t\t}\n\t\t}\n\t}\n}\n");
}

// A compatibility tool such as GE-Proton in a root's compatibilitytools.d, its proton script
// in the folder that install_path names; the folder of the script.
std::string CompatTool(const std::string& root, const std::string& folder, const std::string& name,
                       const std::string& installPath = ".")
{
    // folder and name are separate so that a test can make them differ: "my-proton" on disk can
    // hold the tool that the mapping calls "My Proton". Only the vdf written below connects the
    // two.
    const std::string tool = root + "/compatibilitytools.d/" + folder;
    WriteFile(tool + "/compatibilitytool.vdf",
              "\"compatibilitytools\"\n{\n  \"compat_tools\"\n  {\n    \"" + name +
                  "\" // Internal name of this tool\n    {\n      \"install_path\" \"" + installPath +
                  "\"\n      \"display_name\" \"" + name +
                  "\"\n      \"from_oslist\"  \"windows\"\n      \"to_oslist\"    \"linux\"\n    }\n  }\n}\n");
    // Normalising turns both "." and "./dist/" into a path that ends in a slash: <tool>/. becomes
    // <tool>/ and <tool>/./dist/ becomes <tool>/dist/. The slash is cut off next, because the
    // expected protonFolder is compared as text and has none.
    const std::string scriptFolder = (fs::path(FsPath(tool)) / installPath).lexically_normal().string();
    const std::string withoutSlash = scriptFolder.ends_with('/') ? scriptFolder.substr(0, scriptFolder.size() - 1)
                                                                  : scriptFolder;
    // The file has to be there for the folder to count as a Proton; one case below lays out a
    // Proton folder without it and expects it to be passed over.
    WriteFile(withoutSlash + "/proton", "#!/usr/bin/env python3\n");
    return withoutSlash;
}

// One of Valve's Protons in a library's steamapps/common; its folder.
std::string ValveProton(const std::string& library, const std::string& name)
{
    // Unlike CompatTool, this writes no vdf, so the folder's name alone has to identify the tool:
    // the mapping's proton_8 must lead to "Proton 8.0".
    const std::string folder = library + "/steamapps/common/" + name;
    WriteFile(folder + "/proton", "#!/usr/bin/env python3\n");
    return folder;
}

// A Heroic GamesConfig file for one game, as Heroic writes it.
void HeroicGame(const std::string& config, const std::string& appName, const std::string& prefix,
                const std::string& bin, const std::string& type)
{
    // "version" and "explicit" stand beside the game's object at the top level, so a reader cannot
    // take every member for a game. bin is the full path of either a wine binary or a proton
    // script, and type tells which.
    WriteFile(config + "/GamesConfig/" + appName + ".json",
              "{\n  \"" + appName + "\": {\n    \"autoInstallDxvk\": true,\n    \"winePrefix\": \"" + prefix +
                  "\",\n    \"wineVersion\": {\n      \"bin\": \"" + bin + "\",\n      \"name\": \"" + type +
                  " 1\",\n      \"type\": \"" + type + "\"\n    }\n  },\n  \"version\": \"v0\",\n  \"explicit\": true\n}\n");
}

// Compares field by field with EXPECT, so a failure shows each field that differs and not just
// that the places are unequal.
void ExpectPlace(const platform::WinePrefix& found, const platform::WinePrefix& expected)
{
    EXPECT_EQ(found.folder, expected.folder);
    EXPECT_EQ(found.managerWine, expected.managerWine);
    EXPECT_EQ(found.launcher, expected.launcher);
    EXPECT_EQ(found.proton, expected.proton);
    EXPECT_EQ(found.protonFolder, expected.protonFolder);
    EXPECT_EQ(found.compatData, expected.compatData);
    EXPECT_EQ(found.steamRoot, expected.steamRoot);
}

// Builds the expected place. The trailing arguments default to empty, which describes a plain Wine
// prefix without Proton or Steam.
platform::WinePrefix Place(std::string folder, std::string managerWine, platform::PrefixLauncher launcher,
                                std::string protonFolder = {}, std::string compatData = {}, std::string steamRoot = {})
{
    platform::WinePrefix place;
    place.folder = std::move(folder);
    place.managerWine = std::move(managerWine);
    place.launcher = launcher;
    // A place counts as Proton's when it has a compatdata folder, not when a Proton was found. A
    // Proton prefix with no Proton installed is therefore expected as proton set and protonFolder
    // empty.
    place.proton = !compatData.empty();
    place.protonFolder = std::move(protonFolder);
    place.compatData = std::move(compatData);
    place.steamRoot = std::move(steamRoot);
    return place;
}

// Gives each test a home folder of its own, so the prefixes of whoever runs the tests play no
// part. A test lays out launchers below home and then asks for the chosen prefix.
class UserPrefixes : public ::testing::Test {
protected:
    // The order of these members matters: home is built from temp and homeVariable from home.
    // Destruction runs the other way, so the variables go before the folder that HOME names.
    TempFolder temp;
    std::string home = temp / "home";
    ScopedVariable homeVariable{"HOME", home};
    // With WINEPREFIX set, the search would not run at all, so a value inherited from the
    // environment would break most tests here.
    ScopedVariable prefixVariable{"WINEPREFIX", std::nullopt};

    // Runs the whole choice again on each call, so a test may change files between two calls and
    // see the effect. The report of where it looked is dropped; tests that need it call
    // ChooseWinePrefix themselves.
    static platform::WinePrefix Chosen() { return platform::ChooseWinePrefix("SOFTWARE\\vardo quil").prefix; }

    // The game's folder as the registry in the prefix names it; empty where it names none.
    static std::string GameFolderValue(const platform::WinePrefix& prefix)
    {
        // The key is asked for as SOFTWARE\vardo quil, while the file has it as
        // Software\\Wow6432Node\\vardo quil. The read must therefore look in the 32-bit view and
        // ignore case. A failed read and an absent value both come out as an empty string.
        return platform::ReadLocalMachineString(prefix, "SOFTWARE\\vardo quil", "FilePathToHDD")
            .value_or(platform::RegistryString{})
            .value;
    }
};

TEST_F(UserPrefixes, EachManagersLayoutIsFoundWithTheWineItRecords)
{
    struct Case {
        const char* layout;
        // Lays the prefix out under the home folder; returns the prefix and the wine expected.
        std::function<std::pair<std::string, std::string>(const std::string& home)> make;
    };
    // The home that each lambda takes is the one made for its case and hides the fixture's member
    // of the same name. An empty second string means that the layout records no Wine.
    const std::vector<Case> cases = {
        {"~/.wine", [](const std::string& home) {
             MakePrefix(home + "/.wine", RegistryWithGame);
             return std::pair{home + "/.wine", std::string()};
         }},
        {"Lutris game file", [](const std::string& home) {
             // This prefix also lies directly under ~/Games, where it would be found without its
             // Wine. The expected runner path shows that the game file's record is the one kept.
             MakePrefix(home + "/Games/vardo-quil", RegistryWithGame);
             LutrisGame(home, "vardo-quil", home + "/Games/vardo-quil", "lutris-7.2-2-x86_64");
             // The version is the name of a folder under runners/wine. No such binary is laid out,
             // so the path is expected from the record alone.
             return std::pair{home + "/Games/vardo-quil",
                              home + "/.local/share/lutris/runners/wine/lutris-7.2-2-x86_64/bin/wine"};
         }},
        {"Lutris game file with ~ and no Wine version", [](const std::string& home) {
             // Outside ~/Games, so only the game file leads here. Its "~" must be replaced by the
             // home folder, and the space in the path must survive the reading.
             MakePrefix(home + "/Wine prefixes/quil", RegistryWithGame);
             LutrisGame(home, "vardo-quil", "~/Wine prefixes/quil", "");
             return std::pair{home + "/Wine prefixes/quil", std::string()};
         }},
        {"Lutris 0.5.15 game file", [](const std::string& home) {
             MakePrefix(home + "/Wine prefixes/quil", RegistryWithGame);
             NewLutrisGame(home, "vardo-quil", home + "/Wine prefixes/quil");
             return std::pair{home + "/Wine prefixes/quil",
                              home + "/.local/share/lutris/runners/wine/wine-ge-8-26-x86_64/bin/wine"};
         }},
        {"~/Games without a game file", [](const std::string& home) {
             MakePrefix(home + "/Games/Quil", RegistryWithGame);
             return std::pair{home + "/Games/Quil", std::string()};
         }},
        {"Bottles", [](const std::string& home) {
             const std::string data = home + "/.local/share/bottles";
             // Bottle runs first and returns the folder that MakePrefix then fills.
             MakePrefix(Bottle(data, "Quil", "soda-7.0-9"), RegistryWithGame);
             return std::pair{data + "/bottles/Quil", data + "/runners/soda-7.0-9/bin/wine"};
         }},
        {"Bottles from Flatpak", [](const std::string& home) {
             // The runner is looked for below the same data folder as the bottle, so a Flatpak
             // bottle must not get a path under ~/.local/share.
             const std::string data = home + "/.var/app/com.usebottles.bottles/data/bottles";
             MakePrefix(Bottle(data, "Quil", "caffe-8.14"), RegistryWithGame);
             return std::pair{data + "/bottles/Quil", data + "/runners/caffe-8.14/bin/wine"};
         }},
        {"PlayOnLinux", [](const std::string& home) {
             MakePrefix(home + "/.PlayOnLinux/wineprefix/VardoQuil", RegistryWithGame);
             return std::pair{home + "/.PlayOnLinux/wineprefix/VardoQuil", std::string()};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // A new home for each case, since the layouts of earlier cases would otherwise still be
        // there and could be chosen instead.
        TempFolder caseHome;
        ScopedVariable homeForCase("HOME", caseHome.Path());
        // Other prefixes without the game stand beside it everywhere.
        MakePrefix(caseHome / "Games/Other", RegistryWithoutGame, 1800000000);
        // These prefixes have the later time, 1800000000 against 1700000000, so a choice by time
        // alone would take one of them.
        MakePrefix(caseHome / ".PlayOnLinux/wineprefix/Other", RegistryWithoutGame, 1800000000);
        const auto [prefix, wine] = c.make(caseHome.Path());

        const platform::WinePrefix chosen = Chosen();
        EXPECT_EQ(chosen.folder, prefix);
        EXPECT_EQ(chosen.managerWine, wine);
        // The registry reads and the drive mapping in that prefix find the game.
        EXPECT_EQ(GameFolderValue(chosen), "C:\\Games\\Vardo Quil");
        // The result goes through the dosdevices/c: link and not straight to drive_c, which shows
        // that the prefix's own drive mapping was used. value_or turns a missing path into an
        // ordinary mismatch.
        EXPECT_EQ(platform::NativePathFromWindowsPath(chosen, "C:\\Games\\Vardo Quil").value_or(""),
                  prefix + "/dosdevices/c:/Games/Vardo Quil");
    }
}

TEST_F(UserPrefixes, OfSeveralHoldingTheGameTheNewestRegistryWinsAndTheOrderBreaksTies)
{
    MakePrefix(home + "/.wine", RegistryWithGame, 1700000000);
    // 500 seconds later than ~/.wine, which comes first in the order, so time has to count before
    // order.
    MakePrefix(home + "/Games/newer", RegistryWithGame, 1700000500);
    // The latest of the three, yet out of the running: a prefix must hold the game before its time
    // is compared.
    MakePrefix(home + "/.PlayOnLinux/wineprefix/newest but without the game", RegistryWithoutGame, 1800000000);
    EXPECT_EQ(Chosen().folder, home + "/Games/newer");

    // Written in the same second: the earlier in the order (~/.wine before Lutris) wins.
    SetLastWriteTime(home + "/Games/newer/system.reg", 1700000000);
    EXPECT_EQ(Chosen().folder, home + "/.wine");
}

TEST_F(UserPrefixes, APrefixThatCannotBeReadIsPassedOver)
{
    // A system.reg that is a folder, a link to nowhere, a damaged game file and a bottle
    // without its record: none of them stops the search.
    fs::create_directories(FsPath(home + "/.wine/system.reg"));
    fs::create_directories(FsPath(home + "/Games/broken"));
    // Creating a link does not check its target, so this succeeds; it is opening system.reg that
    // fails.
    fs::create_symlink("nowhere", FsPath(home + "/Games/broken/system.reg"));
    // Not valid YAML: the brackets stay open, and a tab and a control character follow.
    WriteFile(home + "/.config/lutris/games/damaged.yml", "game: [prefix: {\n\t\x01");
    // Valid YAML, but its top level is a list, so looking up "game" in it has to be guarded
    // against.
    WriteFile(home + "/.config/lutris/games/not-a-map.yml", "- just\n- a list\n");
    const std::string bottles = home + "/.local/share/bottles";
    // Made without Bottle, so there is no bottle.yml. The prefix must still be found, only with no
    // runner to report.
    MakePrefix(bottles + "/bottles/Quil", RegistryWithGame);

    const platform::WinePrefix chosen = Chosen();
    EXPECT_EQ(chosen.folder, bottles + "/bottles/Quil");
    EXPECT_EQ(chosen.managerWine, "");
}

TEST_F(UserPrefixes, WithoutTheGameAnywhereItIsDotWine)
{
    MakePrefix(home + "/Games/Other", RegistryWithoutGame);
    const platform::PrefixChoice choice = platform::ChooseWinePrefix("SOFTWARE\\vardo quil");
    // Nothing has created ~/.wine here. It is the answer when the search finds no game, whether it
    // exists or not.
    EXPECT_EQ(choice.prefix.folder, home + "/.wine");
    // Reading from the absent prefix still gives a result, with keyExists false, and not nullopt.
    EXPECT_FALSE(platform::ReadLocalMachineString(choice.prefix, "SOFTWARE\\vardo quil", "FilePathToHDD")->keyExists);
    // It says where it looked: every kind of place, and the one registry file there.
    EXPECT_EQ(choice.search.variablePrefix, "");
    // A kind of place is listed even when its folder does not exist: here only ~/Games does.
    // prefixesRead counts only registries that were there to read, which leaves ~/.wine out.
    EXPECT_EQ(choice.search.kinds.size(), 6u);
    EXPECT_EQ(choice.search.prefixesRead, 1);
}

TEST_F(UserPrefixes, WinePrefixSetIsTheOnlyPrefixLookedAt)
{
    // Holds the game and lies where the search would find it, so choosing the other prefix shows
    // that no search took place.
    MakePrefix(home + "/Games/Quil", RegistryWithGame);
    MakePrefix(temp / "chosen by the user", RegistryWithoutGame);
    // The trailing slash must be gone from both the chosen folder and the reported variable below,
    // which are compared as text.
    ScopedVariable prefix("WINEPREFIX", temp / "chosen by the user/");
    const platform::PrefixChoice choice = platform::ChooseWinePrefix("SOFTWARE\\vardo quil");
    EXPECT_EQ(choice.prefix.folder, temp / "chosen by the user");
    EXPECT_FALSE(platform::ReadLocalMachineString(choice.prefix, "SOFTWARE\\vardo quil", "FilePathToHDD")->keyExists);
    EXPECT_EQ(choice.search.variablePrefix, temp / "chosen by the user");
    EXPECT_TRUE(choice.search.kinds.empty());
    EXPECT_EQ(choice.search.prefixesRead, 1);
}

// A prefix that the user chose once comes after $WINEPREFIX and before the search: taken when
// it holds the game, even where a prefix written later holds it too; passed over, and named as
// looked in, when it no longer does.
TEST_F(UserPrefixes, TheRememberedPrefixComesAfterTheVariableAndBeforeTheSearch)
{
    // rememberedWithoutKey is, like chosen, a path below the case's root, but empty when nothing
    // was passed over.
    struct Case {
        const char* what;
        bool rememberedHoldsGame;
        bool variableSet;
        std::string chosen;  // below temp
        std::string rememberedWithoutKey;
        int prefixesRead;
    };
    // When the remembered prefix lacks the game, it is read first and ~/Games/Quil second, hence
    // 2. In the other rows the first prefix read settles it, hence 1; with $WINEPREFIX set, that
    // holds even though its prefix lacks the game and the remembered one has it.
    const std::vector<Case> cases = {
        {"it holds the game", true, false, "/chosen", "", 1},
        {"it lacks the game", false, false, "/home/Games/Quil", "/chosen", 2},
        {"$WINEPREFIX is set", true, true, "/variable", "", 1},
    };
    for (const Case& c : cases) {
        TempFolder place;
        const std::string root = place.Path();
        ScopedVariable caseHome("HOME", root + "/home");
        // Written later than the remembered prefix, which gets the default time. In the first row
        // it would win if the two were compared by time.
        MakePrefix(root + "/home/Games/Quil", RegistryWithGame, 1800000000);
        MakePrefix(root + "/chosen", c.rememberedHoldsGame ? RegistryWithGame : RegistryWithoutGame);
        MakePrefix(root + "/variable", RegistryWithoutGame);
        // Optional, so that WINEPREFIX is set in one row only. It lives to the end of the loop's
        // body and so covers the call below.
        std::optional<ScopedVariable> variable;
        if (c.variableSet)
            variable.emplace("WINEPREFIX", root + "/variable");
        const platform::PrefixChoice choice = platform::ChooseWinePrefix("SOFTWARE\\vardo quil", root + "/chosen/");
        EXPECT_EQ(choice.prefix.folder, root + c.chosen) << c.what;
        // An empty expectation is compared as "" and not as root + "", which would be the root
        // folder itself.
        EXPECT_EQ(choice.search.rememberedWithoutKey, c.rememberedWithoutKey.empty() ? "" : root + c.rememberedWithoutKey)
            << c.what;
        EXPECT_EQ(choice.search.prefixesRead, c.prefixesRead) << c.what;
    }
}

TEST_F(UserPrefixes, EachFolderIsListedOnceInTheManagersOrder)
{
    MakePrefix(home + "/.wine", RegistryWithoutGame);
    // b is made before a, and the expected list has b first too, but for another reason: Lutris's
    // game file names b, while a is found only by looking through ~/Games.
    MakePrefix(home + "/Games/b", RegistryWithoutGame);
    MakePrefix(home + "/Games/a", RegistryWithoutGame);
    LutrisGame(home, "b", home + "/Games/b/", "lutris-8");  // also under ~/Games, with a trailing slash
    MakePrefix(Bottle(home + "/.local/share/bottles", "B", "sys-wine-9.0"), RegistryWithoutGame);
    MakePrefix(home + "/.PlayOnLinux/wineprefix/P", RegistryWithoutGame);
    // The game file names a folder that was not made, so the expected list has no entry for it.
    LutrisGame(home, "gone", home + "/Games/removed", "lutris-8");  // a prefix no longer there

    std::vector<std::string> folders;
    // Cuts off the temporary home, whose path changes from run to run, so that the list can be
    // compared with fixed text.
    for (const auto& place : platform::UserWinePrefixes(home))
        folders.push_back(place.folder.substr(home.size()));
    EXPECT_EQ(folders, (std::vector<std::string>{"/.wine", "/Games/b", "/Games/a", "/.local/share/bottles/bottles/B",
                                                 "/.PlayOnLinux/wineprefix/P"}));
}

// The Steam layout of many players: the root with its own library, a second library on
// another disk, and ~/.steam/steam and ~/.steam/root leading to the root through links.
struct SteamTree {
    // The root by its real path. Tests expect this as steamRoot, not one of the paths through
    // ~/.steam.
    std::string root;
    std::string library;

    SteamTree(const std::string& home, const std::string& secondLibrary)
        : root(home + "/.local/share/Steam"), library(secondLibrary)
    {
        // Comes before the links, since writing the file brings the root into being. The second
        // library is only listed here; its folder appears once a test puts something in it.
        LibraryFolders(root, {root, library});
        fs::create_directories(FsPath(home + "/.steam"));
        fs::create_directory_symlink(FsPath(root), FsPath(home + "/.steam/steam"));
        // A link to a link: ~/.steam/root leads to ~/.steam/steam and that to the root. Comparing
        // paths as text would see three roots where there is one.
        fs::create_directory_symlink(FsPath(home + "/.steam/steam"), FsPath(home + "/.steam/root"));
    }
};

using platform::PrefixLauncher;

TEST_F(UserPrefixes, TheGameInASecondSteamLibraryRunsWithTheToolThatItsConfigMaps)
{
    const SteamTree steam(home, temp / "disk/SteamLibrary");
    // A newer prefix without the game in the main library. It is read first because of its time,
    // then passed over.
    SteamPrefix(steam.root, "1000", RegistryWithoutGame, 1800000000);
    const std::string compatData = SteamPrefix(steam.library, "2000", RegistryWithGame);
    const std::string tool = CompatTool(steam.root, "GE-Proton9-1", "GE-Proton9-1");
    ValveProton(steam.root, "Proton 9.0");
    // Each app has its own tool, so using the wrong entry shows: app 1000's proton_9 would give
    // the "Proton 9.0" folder instead of GE-Proton9-1.
    CompatToolMapping(steam.root, {{"1000", "proton_9"}, {"2000", "GE-Proton9-1"}});

    // managerWine stays empty for a Proton prefix; the Proton is given by its folder. The tool
    // comes from the Steam root although the prefix lies in the other library.
    ExpectPlace(Chosen(), Place(compatData + "/pfx", "", PrefixLauncher::Steam, tool, compatData, steam.root));
    EXPECT_EQ(GameFolderValue(Chosen()), "C:\\Games\\Vardo Quil");
    EXPECT_EQ(platform::NativePathFromWindowsPath(Chosen(), "C:\\Games\\Vardo Quil").value_or(""),
              compatData + "/pfx/dosdevices/c:/Games/Vardo Quil");
    // The newer registry without the game was read first, then the one that holds it.
    EXPECT_EQ(platform::ChooseWinePrefix("SOFTWARE\\vardo quil").search.prefixesRead, 2);
}

TEST_F(UserPrefixes, TheProtonOfASteamPrefixIsTheMappedOneElseTheNewest)
{
    struct Case {
        const char* what;
        // Lays out the tools and the mapping; returns the Proton folder expected.
        std::function<std::string(const SteamTree& steam, const std::string& home)> make;
    };
    // Most rows put a decoy beside the right tool, often a "Proton 9.0" that would win if the
    // mapping were ignored.
    const std::vector<Case> cases = {
        {"a tool of compatibilitytools.d in a folder of its own", [](const SteamTree& steam, const std::string&) {
             ValveProton(steam.root, "Proton 9.0");
             CompatTool(steam.root, "GE-Proton8-1", "GE-Proton8-1");
             CompatToolMapping(steam.root, {{"2000", "My Proton"}});
             // The way there has three steps: the mapping gives "My Proton", a vdf under my-proton
             // declares that name, and its install_path "./dist/" leads to my-proton/dist, where
             // the script is.
             return CompatTool(steam.root, "my-proton", "My Proton", "./dist/");
         }},
        {"a tool in the Flatpak's compatibilitytools.d", [](const SteamTree& steam, const std::string& home) {
             ValveProton(steam.root, "Proton 9.0");
             CompatToolMapping(steam.root, {{"2000", "GE-Proton9-1"}});
             // The tool lies in the Flatpak's folder while the prefix belongs to the ordinary
             // root, so the tool folders of other roots have to be searched as well.
             return CompatTool(home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam", "GE-Proton9-1",
                               "GE-Proton9-1");
         }},
        {"Valve's proton_8 though 9.0 is newer", [](const SteamTree& steam, const std::string&) {
             ValveProton(steam.root, "Proton 9.0");
             CompatToolMapping(steam.root, {{"2000", "proton_8"}});
             // Laid out in the second library, so a mapped Proton must be looked for in each
             // library and not only in the root's own.
             return ValveProton(steam.library, "Proton 8.0");
         }},
        {"Valve's proton_513", [](const SteamTree& steam, const std::string&) {
             ValveProton(steam.root, "Proton 9.0");
             CompatToolMapping(steam.root, {{"2000", "proton_513"}});
             // The name has no dot: 513 has to be read as 5.13, where proton_8 stands for 8.0.
             return ValveProton(steam.root, "Proton 5.13");
         }},
        {"Valve's proton_experimental", [](const SteamTree& steam, const std::string&) {
             ValveProton(steam.root, "Proton 9.0");
             CompatToolMapping(steam.root, {{"2000", "proton_experimental"}});
             return ValveProton(steam.root, "Proton - Experimental");
         }},
        {"the tool for every other title", [](const SteamTree& steam, const std::string&) {
             ValveProton(steam.root, "Proton 9.0");
             // The prefix is app 2000's. The entry for 1000 does not concern it, so the entry "0"
             // applies.
             CompatToolMapping(steam.root, {{"1000", "proton_9"}, {"0", "GE-Proton9-1"}});
             return CompatTool(steam.root, "GE-Proton9-1", "GE-Proton9-1");
         }},
        {"no mapping: the highest version, 10.0 above 9.0 and Experimental", [](const SteamTree& steam, const std::string&) {
             // Versions must be compared as numbers: as text, "9.0" would come after "10.0".
             // Experimental and Hotfix carry no number and rank below both.
             ValveProton(steam.library, "Proton 9.0");
             ValveProton(steam.root, "Proton - Experimental");
             ValveProton(steam.root, "Proton Hotfix");
             return ValveProton(steam.root, "Proton 10.0");
         }},
        {"a mapped tool that is gone: the newest", [](const SteamTree& steam, const std::string&) {
             // No tool of this name is laid out. The choice then falls back to the highest
             // version, 8.0 over 7.0, as if there were no mapping.
             CompatToolMapping(steam.root, {{"2000", "GE-Proton7-1"}});
             ValveProton(steam.library, "Proton 7.0");
             return ValveProton(steam.root, "Proton 8.0");
         }},
        {"a Proton folder without its script is passed over", [](const SteamTree& steam, const std::string&) {
             // The higher version, but without a proton script, so 8.0 has to be taken.
             fs::create_directories(FsPath(steam.library + "/steamapps/common/Proton 9.0"));
             return ValveProton(steam.root, "Proton 8.0");
         }},
        {"Experimental alone", [](const SteamTree& steam, const std::string&) {
             // Ranking below the numbered versions does not rule it out: it is used when nothing
             // else is there.
             return ValveProton(steam.root, "Proton - Experimental");
         }},
        {"no Proton anywhere", [](const SteamTree&, const std::string&) { return std::string(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder caseHome;
        ScopedVariable homeForCase("HOME", caseHome.Path());
        const SteamTree steam(caseHome.Path(), caseHome / "disk/SteamLibrary");
        const std::string compatData = SteamPrefix(steam.library, "2000", RegistryWithGame);
        const std::string proton = c.make(steam, caseHome.Path());
        // Only the Proton folder differs between the rows. In the last one it is empty, yet the
        // place is still expected as a Proton prefix with its compatdata and Steam root.
        ExpectPlace(Chosen(), Place(compatData + "/pfx", "", PrefixLauncher::Steam, proton, compatData, steam.root));
    }
}

TEST_F(UserPrefixes, TheSteamFlatpakAndTheOlderLibraryFileAreRead)
{
    const std::string root = home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam";
    const std::string library = temp / "games/SteamLibrary";
    // Names only the other library. The root's own compatibilitytools.d and config.vdf must be
    // read all the same, or the mapped tool would not be found.
    OldLibraryFolders(root, {library});
    const std::string compatData = SteamPrefix(library, "2000", RegistryWithGame);
    const std::string tool = CompatTool(root, "GE-Proton9-1", "GE-Proton9-1");
    CompatToolMapping(root, {{"2000", "GE-Proton9-1"}});

    ExpectPlace(Chosen(), Place(compatData + "/pfx", "", PrefixLauncher::Steam, tool, compatData, root));
}

TEST_F(UserPrefixes, EachSteamRootAndLibraryIsReadOnceWhateverLeadsToIt)
{
    const SteamTree steam(home, temp / "disk/SteamLibrary");
    // The Flatpak's root lists the same second library; a link of its own leads in a loop.
    const std::string flatpak = home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam";
    // The second library is now listed three times: once by the main root and twice here, the last
    // with a trailing slash.
    LibraryFolders(flatpak, {flatpak, steam.library, steam.library + "/"});
    SteamPrefix(steam.root, "1000", RegistryWithoutGame);
    // A non-Steam game's shortcut has its prefix in the main library under the shortcut's id.
    SteamPrefix(steam.root, "3012345678", RegistryWithoutGame);
    SteamPrefix(steam.library, "2000", RegistryWithoutGame);
    SteamPrefix(flatpak, "4000", RegistryWithoutGame);
    fs::create_directories(FsPath(steam.root + "/steamapps/compatdata/5000"));  // no pfx: Proton never ran it
    // The link's target is its own name, so following it ends in an error and not in a folder.
    // That error must not stop the listing.
    fs::create_directory_symlink("loop", FsPath(steam.library + "/steamapps/compatdata/loop"));

    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& place : platform::UserWinePrefixes(home)) {
        // Keeps the comparison to Steam's entries, whatever else the list holds.
        if (place.launcher == PrefixLauncher::Steam)
            found.emplace_back(place.folder, place.steamRoot);
    }
    const std::string compatData = "/steamapps/compatdata/";
    // The shared library appears once, under the main root, which is read before the Flatpak's.
    // Folder iteration has no guaranteed order, so the listing has to put the ids of a library in
    // a fixed order itself. 5000 and loop are left out.
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                         {steam.root + compatData + "1000/pfx", steam.root},
                         {steam.root + compatData + "3012345678/pfx", steam.root},
                         {steam.library + compatData + "2000/pfx", steam.root},
                         {flatpak + compatData + "4000/pfx", flatpak},
                     }));
}

TEST_F(UserPrefixes, HeroicsPrefixesAreFoundWithTheWineOrProtonItsSettingsName)
{
    struct Case {
        const char* what;
        // Lays the prefix out under the home folder; returns the place expected.
        std::function<platform::WinePrefix(const std::string& home)> make;
    };
    const std::vector<Case> cases = {
        {"a Proton game", [](const std::string& home) {
             const std::string prefix = home + "/Games/Heroic/Prefixes/Quil";
             const std::string proton = home + "/.config/heroic/tools/proton/GE-Proton9-1";
             MakePrefix(prefix + "/pfx", RegistryWithGame);
             // The settings name the folder above pfx and the script inside the Proton folder. The
             // place is expected the other way round: the folder with pfx added, and the Proton
             // without "/proton".
             HeroicGame(home + "/.config/heroic", "Quil", prefix, proton + "/proton", "proton");
             return Place(prefix + "/pfx", "", PrefixLauncher::Heroic, proton, prefix);
         }},
        {"a Wine game", [](const std::string& home) {
             // The prefix sits one level deeper, under default, and has no pfx: with Wine,
             // winePrefix is itself the prefix. The settings give it a trailing slash, which must
             // not reach the result.
             const std::string prefix = home + "/Games/Heroic/Prefixes/default/Vardo Quil";
             const std::string wine = home + "/.config/heroic/tools/wine/Wine-GE-Proton8-26/bin/wine";
             MakePrefix(prefix, RegistryWithGame);
             HeroicGame(home + "/.config/heroic", "Quil", prefix + "/", wine, "wine");
             return Place(prefix, wine, PrefixLauncher::Heroic);
         }},
        {"a Wine game in the Flatpak's settings, its prefix under ~", [](const std::string& home) {
             const std::string wine = "/usr/bin/wine";
             MakePrefix(home + "/Heroic prefixes/Quil", RegistryWithGame);
             // Combines two differences: the settings lie in the Flatpak's folder, and the prefix
             // is written with "~". It is outside Heroic's default folder, so only these settings
             // lead to it.
             HeroicGame(home + "/.var/app/com.heroicgameslauncher.hgl/config/heroic", "Quil", "~/Heroic prefixes/Quil",
                        wine, "wine");
             return Place(home + "/Heroic prefixes/Quil", wine, PrefixLauncher::Heroic);
         }},
        {"a default prefix without settings", [](const std::string& home) {
             MakePrefix(home + "/Games/Heroic/Prefixes/default/Quil", RegistryWithGame);
             return Place(home + "/Games/Heroic/Prefixes/default/Quil", "", PrefixLauncher::Heroic);
         }},
        {"an older default prefix made by Proton, with Steam's Proton", [](const std::string& home) {
             // No settings name a Proton here, so the pfx folder alone shows the prefix to be
             // Proton's, and the newest of Steam's Protons is used. steamRoot stays empty because
             // the prefix is Heroic's.
             const std::string prefix = home + "/Games/Heroic/Prefixes/Quil";
             MakePrefix(prefix + "/pfx", RegistryWithGame);
             const std::string proton = ValveProton(home + "/.local/share/Steam", "Proton 9.0");
             return Place(prefix + "/pfx", "", PrefixLauncher::Heroic, proton, prefix);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder caseHome;
        ScopedVariable homeForCase("HOME", caseHome.Path());
        // Heroic's other games and their prefixes stand beside it.
        MakePrefix(caseHome / "Games/Heroic/Prefixes/default/Other", RegistryWithoutGame, 1800000000);
        // The decoy has settings of its own and a newer registry, so neither being recorded nor
        // being newest may decide the choice.
        HeroicGame(caseHome / ".config/heroic", "Other", caseHome / "Games/Heroic/Prefixes/default/Other",
                   "/usr/bin/wine", "wine");
        const platform::WinePrefix expected = c.make(caseHome.Path());
        ExpectPlace(Chosen(), expected);
        EXPECT_EQ(Chosen().launcher, PrefixLauncher::Heroic);
    }
}

TEST_F(UserPrefixes, AWinePrefixSetToAProtonPrefixRunsWithItsProton)
{
    const SteamTree steam(home, temp / "disk/SteamLibrary");
    const std::string steamCompat = SteamPrefix(steam.library, "2000", RegistryWithGame);
    const std::string tool = CompatTool(steam.root, "GE-Proton9-1", "GE-Proton9-1");
    // Both Protons are in the Steam root. The one from compatibilitytools.d serves app 2000 by its
    // mapping; this one serves the prefixes that no mapping or settings cover.
    const std::string newest = ValveProton(steam.root, "Proton 9.0");
    CompatToolMapping(steam.root, {{"2000", "GE-Proton9-1"}});
    const std::string heroicCompat = home + "/Games/Heroic/Prefixes/Quil";
    const std::string heroicProton = home + "/.config/heroic/tools/proton/GE-Proton8-1";
    MakePrefix(heroicCompat + "/pfx", RegistryWithGame);
    HeroicGame(home + "/.config/heroic", "Quil", heroicCompat, heroicProton + "/proton", "proton");
    // A library that Steam does not list, and Proton's prefixes made without Steam.
    const std::string unlisted = SteamPrefix(temp / "unlisted", "2100", RegistryWithGame);
    const std::string byHand = temp / "proton prefixes/quil";
    MakePrefix(byHand + "/pfx", RegistryWithGame);
    // Only config_info is written, without version, so this one file beside pfx has to be enough
    // to recognise Proton's layout.
    WriteFile(byHand + "/config_info", "9.0-1\n");
    // Proton's files beside a folder that is not a pfx do not make it Proton's.
    MakePrefix(temp / "plain/quil", RegistryWithGame);
    WriteFile(temp / "plain/version", "9.0-1\n");
    // Each pair holds the value for WINEPREFIX and the place expected from it. The first two
    // values, pfx with a trailing slash and the compatdata folder above it, must give the same
    // place. The unlisted and handmade prefixes still get the Steam root, because their Proton
    // comes from there; Heroic's has its own and gets none.
    const std::vector<std::pair<std::string, platform::WinePrefix>> cases = {
        {steamCompat + "/pfx/",
         Place(steamCompat + "/pfx", "", PrefixLauncher::Steam, tool, steamCompat, steam.root)},
        {steamCompat, Place(steamCompat + "/pfx", "", PrefixLauncher::Steam, tool, steamCompat, steam.root)},
        {heroicCompat + "/pfx", Place(heroicCompat + "/pfx", "", PrefixLauncher::Heroic, heroicProton, heroicCompat)},
        {unlisted + "/pfx", Place(unlisted + "/pfx", "", PrefixLauncher::Steam, newest, unlisted, steam.root)},
        {byHand + "/pfx", Place(byHand + "/pfx", "", PrefixLauncher::None, newest, byHand, steam.root)},
        {temp / "plain/quil", Place(temp / "plain/quil", "", PrefixLauncher::None)},
    };
    for (const auto& [variable, expected] : cases) {
        SCOPED_TRACE(variable);
        // Describes the path directly, before the variable is set, and then again through the
        // whole choice below. Both ways must give the same place.
        ExpectPlace(platform::DescribePrefix(variable), expected);
        ScopedVariable prefix("WINEPREFIX", variable);
        ExpectPlace(Chosen(), expected);
        // Shows that the folder described is one whose registry can be read, which for a bare
        // compatdata value depends on pfx having been added.
        EXPECT_EQ(GameFolderValue(Chosen()), "C:\\Games\\Vardo Quil");
    }
}

}  // namespace
