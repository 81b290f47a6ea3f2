// Finding the game's Wine prefix among the user's: ~/.wine and the prefixes that Lutris,
// Bottles and PlayOnLinux keep, laid out in a temporary home folder as each manager lays
// them out.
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
const std::string RegistryWithoutGame =
    "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n"
    "[Software\\\\Wine] 1700000000\n#time=1da0000000000000\n\"Version\"=\"win10\"\n";

// A prefix with a C: drive holding the game's folder; its system.reg written at the given second.
void MakePrefix(const std::string& folder, const std::string& registry, long long writtenAt = 1700000000)
{
    fs::create_directories(FsPath(folder + "/drive_c/Games/Vardo Quil"));
    fs::create_directories(FsPath(folder + "/dosdevices"));
    fs::create_directory_symlink("../drive_c", FsPath(folder + "/dosdevices/c:"));
    WriteFile(folder + "/system.reg", registry);
    SetLastWriteTime(folder + "/system.reg", writtenAt);
}

// Lutris: a game file naming the prefix (as written, "~" and all) and its Wine version.
void LutrisGame(const std::string& home, const std::string& slug, const std::string& prefix,
                const std::string& version)
{
    std::string text = "game:\n  exe: " + prefix + "/drive_c/Games/Vardo Quil/JPvard.exe\n  prefix: " + prefix +
                       "\ngame_slug: " + slug + "\nname: Vardo Quil\nrunner: wine\nsystem: {}\n";
    if (!version.empty())
        text += "wine:\n  version: " + version + "\n";
    WriteFile(home + "/.config/lutris/games/" + slug + "-1700000000.yml", text);
}

// Bottles: a folder for each bottle, with its runner in bottle.yml.
std::string Bottle(const std::string& bottlesData, const std::string& name, const std::string& runner)
{
    const std::string folder = bottlesData + "/bottles/" + name;
    WriteFile(folder + "/bottle.yml",
              "Arch: win64\nName: " + name + "\nPath: " + name + "\nRunner: " + runner + "\nWindows: win10\n");
    return folder;
}

class UserPrefixes : public ::testing::Test {
protected:
    TempFolder temp;
    std::string home = temp / "home";
    ScopedVariable homeVariable{"HOME", home};
    ScopedVariable prefixVariable{"WINEPREFIX", std::nullopt};

    static platform::WinePrefixPlace Chosen()
    {
        return platform::ChooseWinePrefix({"Software\\Wow6432Node\\vardo quil", "SOFTWARE\\vardo quil"});
    }
};

TEST_F(UserPrefixes, EachManagersLayoutIsFoundWithTheWineItRecords)
{
    struct Case {
        const char* layout;
        // Lays the prefix out under the home folder; returns the prefix and the wine expected.
        std::function<std::pair<std::string, std::string>(const std::string& home)> make;
    };
    const std::vector<Case> cases = {
        {"~/.wine", [](const std::string& home) {
             MakePrefix(home + "/.wine", RegistryWithGame);
             return std::pair{home + "/.wine", std::string()};
         }},
        {"Lutris game file", [](const std::string& home) {
             MakePrefix(home + "/Games/vardo-quil", RegistryWithGame);
             LutrisGame(home, "vardo-quil", home + "/Games/vardo-quil", "lutris-7.2-2-x86_64");
             return std::pair{home + "/Games/vardo-quil",
                              home + "/.local/share/lutris/runners/wine/lutris-7.2-2-x86_64/bin/wine"};
         }},
        {"Lutris game file with ~ and no Wine version", [](const std::string& home) {
             MakePrefix(home + "/Wine prefixes/quil", RegistryWithGame);
             LutrisGame(home, "vardo-quil", "~/Wine prefixes/quil", "");
             return std::pair{home + "/Wine prefixes/quil", std::string()};
         }},
        {"~/Games without a game file", [](const std::string& home) {
             MakePrefix(home + "/Games/Quil", RegistryWithGame);
             return std::pair{home + "/Games/Quil", std::string()};
         }},
        {"Bottles", [](const std::string& home) {
             const std::string data = home + "/.local/share/bottles";
             MakePrefix(Bottle(data, "Quil", "soda-7.0-9"), RegistryWithGame);
             return std::pair{data + "/bottles/Quil", data + "/runners/soda-7.0-9/bin/wine"};
         }},
        {"Bottles from Flatpak", [](const std::string& home) {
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
        TempFolder caseHome;
        ScopedVariable homeForCase("HOME", caseHome.Path());
        // Other prefixes without the game stand beside it everywhere.
        MakePrefix(caseHome / "Games/Other", RegistryWithoutGame, 1800000000);
        MakePrefix(caseHome / ".PlayOnLinux/wineprefix/Other", RegistryWithoutGame, 1800000000);
        const auto [prefix, wine] = c.make(caseHome.Path());

        const platform::WinePrefixPlace chosen = Chosen();
        EXPECT_EQ(chosen.folder, prefix);
        EXPECT_EQ(chosen.managerWine, wine);
        // The registry reads and the drive mapping go to that prefix.
        EXPECT_EQ(platform::ReadLocalMachineString("SOFTWARE\\vardo quil", "FilePathToHDD").value,
                  "C:\\Games\\Vardo Quil");
        EXPECT_EQ(platform::NativePathFromWindowsPath("C:\\Games\\Vardo Quil"),
                  prefix + "/dosdevices/c:/Games/Vardo Quil");
        EXPECT_EQ(platform::WinePrefixInUse(), prefix);
    }
}

TEST_F(UserPrefixes, OfSeveralHoldingTheGameTheNewestRegistryWinsAndTheOrderBreaksTies)
{
    MakePrefix(home + "/.wine", RegistryWithGame, 1700000000);
    MakePrefix(home + "/Games/newer", RegistryWithGame, 1700000500);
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
    fs::create_symlink("nowhere", FsPath(home + "/Games/broken/system.reg"));
    WriteFile(home + "/.config/lutris/games/damaged.yml", "game: [prefix: {\n\t\x01");
    WriteFile(home + "/.config/lutris/games/not-a-map.yml", "- just\n- a list\n");
    const std::string bottles = home + "/.local/share/bottles";
    MakePrefix(bottles + "/bottles/Quil", RegistryWithGame);

    const platform::WinePrefixPlace chosen = Chosen();
    EXPECT_EQ(chosen.folder, bottles + "/bottles/Quil");
    EXPECT_EQ(chosen.managerWine, "");
}

TEST_F(UserPrefixes, WithoutTheGameAnywhereItIsDotWine)
{
    MakePrefix(home + "/Games/Other", RegistryWithoutGame);
    EXPECT_EQ(Chosen().folder, home + "/.wine");
    EXPECT_FALSE(platform::ReadLocalMachineString("SOFTWARE\\vardo quil", "FilePathToHDD").keyExists);
    EXPECT_EQ(platform::WinePrefixInUse(), home + "/.wine");
}

TEST_F(UserPrefixes, WinePrefixSetIsTheOnlyPrefixLookedAt)
{
    MakePrefix(home + "/Games/Quil", RegistryWithGame);
    MakePrefix(temp / "chosen by the user", RegistryWithoutGame);
    ScopedVariable prefix("WINEPREFIX", temp / "chosen by the user/");
    EXPECT_EQ(Chosen().folder, temp / "chosen by the user");
    EXPECT_FALSE(platform::ReadLocalMachineString("SOFTWARE\\vardo quil", "FilePathToHDD").keyExists);
    EXPECT_EQ(platform::WinePrefixInUse(), temp / "chosen by the user");
}

TEST_F(UserPrefixes, EachFolderIsListedOnceInTheManagersOrder)
{
    MakePrefix(home + "/.wine", RegistryWithoutGame);
    MakePrefix(home + "/Games/b", RegistryWithoutGame);
    MakePrefix(home + "/Games/a", RegistryWithoutGame);
    LutrisGame(home, "b", home + "/Games/b/", "lutris-8");  // also under ~/Games, with a trailing slash
    MakePrefix(Bottle(home + "/.local/share/bottles", "B", "sys-wine-9.0"), RegistryWithoutGame);
    MakePrefix(home + "/.PlayOnLinux/wineprefix/P", RegistryWithoutGame);
    LutrisGame(home, "gone", home + "/Games/removed", "lutris-8");  // a prefix no longer there

    std::vector<std::string> folders;
    for (const auto& place : platform::UserWinePrefixes(home))
        folders.push_back(place.folder.substr(home.size()));
    EXPECT_EQ(folders, (std::vector<std::string>{"/.wine", "/Games/b", "/Games/a", "/.local/share/bottles/bottles/B",
                                                 "/.PlayOnLinux/wineprefix/P"}));
}

}  // namespace
