// Damaged launcher files in a temporary home: Steam's VDF files and Heroic's game settings
// cut short, of the wrong shape or not text at all are passed over like an unreadable prefix,
// and what the other files say is still used.
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/wine/HeroicConfig.h"
#include "platform/wine/WinePrefixes.h"
#include "support/GamePrefix.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using platform::PrefixLauncher;

namespace {

// Bytes that are no text format at all.
const std::string Binary("\x00\x01\x02\xff\xfe{\"\x00}", 10);

void WriteProton(const std::string& folder)
{
    WriteFile(folder + "/proton", "#!/usr/bin/env python3\n");
}

// One file of an otherwise good Steam folder and what replaces it. Empty content stands for a
// folder of that name, not for an empty file.
struct SteamDamage {
    const char* what;
    const char* file;  // under the root
    std::string content;
    // Where the game's prefix is (root or second library) and the Proton expected of it.
    bool inSecondLibrary;
    // True expects GE-Proton9-1, the tool mapped to title 2000; false expects the fallback, Proton
    // 9.0.
    bool mappedTool;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's description in place of
// the struct's raw bytes.
void PrintTo(const SteamDamage& damage, std::ostream* out) { *out << damage.what; }

class DamagedSteamFile : public ::testing::TestWithParam<SteamDamage> {};

// Lists the root as entry 0 and the second library as entry 1. The paths go between the quotes
// unescaped, so they must hold no quote or backslash.
const std::string GoodLibraryFolders(const std::string& root, const std::string& library)
{
    return "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + root + "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
           library + "\"\n\t}\n}\n";
}

}  // namespace

// Builds a Steam folder in which each file is good, with two Protons and one game prefix, then
// replaces the one file of the case. The prefix must be found every time; only the Proton chosen
// for it may differ, and it shows whether the mapping and the tool's own file were both usable.
TEST_P(DamagedSteamFile, IsPassedOverAndTheOthersStillCount)
{
    const SteamDamage& damage = GetParam();
    // Declared before the variables, so HOME is put back before the folder it points into is
    // destroyed.
    TempFolder temp;
    const std::string home = temp / "home";
    ScopedVariable homeVariable("HOME", home);
    // A WINEPREFIX from the tester's own environment must not decide the choice; it has to come
    // from the files under the temporary home.
    ScopedVariable prefixVariable("WINEPREFIX", std::nullopt);
    const std::string root = home + "/.local/share/Steam";
    const std::string library = temp / "SteamLibrary";
    WriteFile(root + "/steamapps/libraryfolders.vdf", GoodLibraryFolders(root, library));
    WriteFile(root + "/config/config.vdf",
              "\"InstallConfigStore\" { \"Software\" { \"Valve\" { \"Steam\" { \"CompatToolMapping\" {\n"
              "\"2000\" { \"name\" \"GE-Proton9-1\" } } } } } }\n");
    const std::string tool = root + "/compatibilitytools.d/GE-Proton9-1";
    WriteFile(tool + "/compatibilitytool.vdf",
              "\"compatibilitytools\" { \"compat_tools\" { \"GE-Proton9-1\" { \"install_path\" \".\" } } }\n");
    WriteProton(tool);
    // Expected when the mapping or the mapped tool cannot be read. It lies in the root's own
    // steamapps, so finding it does not depend on the library list.
    const std::string newest = root + "/steamapps/common/Proton 9.0";
    WriteProton(newest);
    // The folder's name is the title's number, the same 2000 that config.vdf maps to a tool.
    const std::string compatData = (damage.inSecondLibrary ? library : root) + "/steamapps/compatdata/2000";
    MakeGamePrefix(compatData + "/pfx");
    // The good file has to go first: create_directories fails where a regular file already has
    // that name.
    fs::remove(FsPath(root + "/" + damage.file));
    if (damage.content.empty())
        fs::create_directories(FsPath(root + "/" + damage.file));  // a folder where the file should be
    else
        WriteFile(root + "/" + damage.file, damage.content);

    const platform::WinePrefix chosen = platform::ChooseWinePrefix("SOFTWARE\\vardo quil").prefix;
    EXPECT_EQ(chosen.folder, compatData + "/pfx");
    EXPECT_EQ(chosen.launcher, PrefixLauncher::Steam);
    // With the config cut short, nothing maps 2000 to a tool, so Proton 9.0 is expected although
    // the GE-Proton9-1 folder is intact. With only the library list damaged, the mapping still
    // holds and GE-Proton9-1 is expected.
    EXPECT_EQ(chosen.protonFolder, damage.mappedTool ? tool : newest);
    EXPECT_EQ(chosen.steamRoot, root);
}

// The library list cases keep the prefix in the root, because none of the damaged lists names the
// second library. The config and tool cases put it in the second library, so they also prove that
// the intact list is still read.
INSTANTIATE_TEST_SUITE_P(Files, DamagedSteamFile, ::testing::Values(
    // The root is a library of its own whatever its list says.
    SteamDamage{"library list cut short", "steamapps/libraryfolders.vdf",
                "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/ho", false, true},
    SteamDamage{"library list of bytes", "steamapps/libraryfolders.vdf", Binary, false, true},
    SteamDamage{"library list a folder", "steamapps/libraryfolders.vdf", "", false, true},
    SteamDamage{"library list with a block for a path", "steamapps/libraryfolders.vdf",
                "\"libraryfolders\" { \"1\" { \"path\" { } } \"2\" { } \"x\" \"/\" }", false, true},
    // The second library is read; without the mapping the newest Proton is the one.
    SteamDamage{"config cut short", "config/config.vdf",
                "\"InstallConfigStore\" { \"Software\" { \"Valve\" { \"Steam\" { \"CompatToolMapping\" { \"2000\" {",
                true, false},
    SteamDamage{"config with a string for the mapping", "config/config.vdf",
                "\"InstallConfigStore\" { \"CompatToolMapping\" \"GE-Proton9-1\" }", true, false},
    SteamDamage{"config with a string for the title's entry", "config/config.vdf",
                "\"InstallConfigStore\" { \"CompatToolMapping\" { \"2000\" \"GE-Proton9-1\" } }", true, false},
    SteamDamage{"tool file with a stray brace", "compatibilitytools.d/GE-Proton9-1/compatibilitytool.vdf",
                "\"compatibilitytools\" { \"compat_tools\" { \"GE-Proton9-1\" { \"install_path\" \".\" } } } }", true,
                false},
    SteamDamage{"tool file without its install path", "compatibilitytools.d/GE-Proton9-1/compatibilitytool.vdf",
                "\"compatibilitytools\" { \"compat_tools\" { \"GE-Proton9-1\" { \"display_name\" \"x\" } } }", true,
                false}));

// Heroic's game settings: whatever a file holds, it is read as JSON or not at all, and a
// member that is not a game with a prefix is passed over.
TEST(HeroicSettings, DamagedOrOddSettingsArePassedOver)
{
    struct Case {
        const char* what;
        std::string text;
        // In the order of the file, since the vectors are compared element by element; empty where
        // the whole text is refused or holds no game.
        std::vector<std::string> prefixes;  // of the games read
    };
    // A text is taken whole or not at all: in "two values" the first object is good by itself, yet
    // nothing is read from it. The million brackets must come back as an ordinary empty result,
    // where a parser that recursed for each level could run out of stack. In the last case A, B
    // and C lack a usable prefix and are dropped, while D and E stay in spite of their odd
    // wineVersion.
    const Case cases[] = {
        {"cut short", "{\"Quil\": {\"winePrefix\": \"/home/mai/Games/Heroic/Prefixes/Quil\", \"wineVers", {}},
        {"bytes", Binary, {}},
        {"a list", "[{\"winePrefix\": \"/p\"}]", {}},
        {"a string", "\"/p\"", {}},
        {"empty", "", {}},
        {"an invalid escape", "{\"Quil\": {\"winePrefix\": \"/p\\q\"}}", {}},
        {"two values", "{\"Quil\": {\"winePrefix\": \"/p\"}} {}", {}},
        {"nested a million deep", "{\"Quil\": " + std::string(1000000, '[') + std::string(1000000, ']') + "}", {}},
        {"odd members beside a game",
         "{\"version\": \"v0\", \"explicit\": true, \"A\": {\"winePrefix\": 5}, \"B\": {\"winePrefix\": \"\"},"
         " \"C\": [], \"D\": {\"winePrefix\": \"/d\", \"wineVersion\": \"wine\"},"
         " \"E\": {\"winePrefix\": \"/e\", \"wineVersion\": {\"bin\": 1, \"type\": null}}}",
         {"/d", "/e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> prefixes;
        // Only the last case yields games. D has a string for wineVersion and E a number and a
        // null inside it, so both must come out with an empty wineBin and wineType.
        for (const platform::HeroicGame& game : platform::ParseHeroicGamesConfig(c.text)) {
            prefixes.push_back(game.winePrefix);
            EXPECT_EQ(game.wineBin, "");
            EXPECT_EQ(game.wineType, "");
        }
        EXPECT_EQ(prefixes, c.prefixes);
    }
    // One byte more than the largest size taken.
    EXPECT_TRUE(platform::ParseHeroicGamesConfig(std::string(platform::HeroicConfigMaxSize + 1, ' ')).empty());
}

// Three bad files lie beside one good one: A.json is cut short, B.json is bytes and C.json is a
// folder. Only D.json describes a game, and both its prefix and its wine must come through.
TEST(HeroicSettings, ADamagedSettingsFileDoesNotHideTheOthers)
{
    TempFolder temp;
    const std::string home = temp / "home";
    ScopedVariable homeVariable("HOME", home);
    ScopedVariable prefixVariable("WINEPREFIX", std::nullopt);
    const std::string config = home + "/.config/heroic/GamesConfig/";
    WriteFile(config + "A.json", "{\"A\": {\"winePrefix\": ");
    WriteFile(config + "B.json", Binary);
    fs::create_directories(FsPath(config + "C.json"));
    // Beside the home, not in it, so it is D.json that leads to this prefix.
    const std::string prefix = temp / "Quil";
    MakeGamePrefix(prefix);
    WriteFile(config + "D.json", "{\"D\": {\"winePrefix\": \"" + prefix +
                                     "\", \"wineVersion\": {\"bin\": \"/usr/bin/wine\", \"type\": \"wine\"}}}");

    const platform::WinePrefix chosen = platform::ChooseWinePrefix("SOFTWARE\\vardo quil").prefix;
    EXPECT_EQ(chosen.folder, prefix);
    EXPECT_EQ(chosen.launcher, PrefixLauncher::Heroic);
    // This is the bin member of D.json's wineVersion, which shows that the file was read past the
    // prefix.
    EXPECT_EQ(chosen.managerWine, "/usr/bin/wine");
}
