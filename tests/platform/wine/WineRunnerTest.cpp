// Which Wine runs the game, in which prefix, and what it says when it cannot. The fake
// `wine` is a shell script: these tests are for the POSIX backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/wine/WinePrefixes.h"
#include "support/ErrorCheck.h"
#include "support/ScopedVariable.h"
#include "support/ShellScript.h"
#include "support/TempFolder.h"

namespace {

// The fake wines of the failures below run in no prefix of their own.
const platform::WinePrefix NoPrefix;

// A fake wine named `name` that records its name, its arguments and WINEPREFIX, writes
// `message` to its error output and ends with `status`.
void WriteFakeWine(const std::string& path, const std::string& name, const std::string& record,
                   const std::string& message = "", int status = 0)
{
    // The script writes its record under a temporary name and then moves it, so whoever reads the
    // record finds it whole or not at all. Each argument gets a line of its own, so a path with
    // spaces stays one line and an extra argument would show. An empty message adds no printf,
    // which keeps the error output empty instead of giving it a blank line.
    WriteScript(path, "{ echo " + ShellQuoted(name) + "; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; "
                      "echo \"WINEPREFIX=$WINEPREFIX\"; } > " + ShellQuoted(record + ".tmp") + " && mv " +
                      ShellQuoted(record + ".tmp") + " " + ShellQuoted(record) + "\n" +
                      (message.empty() ? "" : "printf '%s\\n' " + ShellQuoted(message) + " >&2\n") +
                      "exit " + std::to_string(status) + "\n");
}

// A home folder whose only Wine prefix is a Lutris one holding the game, run with a Wine
// version of Lutris's own; the registry read has settled on it.
class WineChoice : public ::testing::Test {
protected:
    // The members below are built before this runs, so HOME already points into the temporary
    // folder and WINEPREFIX is cleared when the discovery looks around. The files have to be
    // written before ChooseWinePrefix, which can find only what is there by then.
    void SetUp() override
    {
        const std::string prefix = home / "Games/vardo-quil";
        // Four backslashes in the source give two in the file, which is how Wine's registry files
        // write one. The key stands under Wow6432Node because the prefix is a win64 one and the
        // game's key belongs to the 32-bit view.
        WriteFile(prefix + "/system.reg", "WINE REGISTRY Version 2\n\n#arch=win64\n\n"
                                          "[Software\\\\Wow6432Node\\\\vardo quil] 1700000000\n"
                                          "\"FilePathToHDD\"=\"C:\\\\Games\\\\Vardo Quil\"\n");
        WriteFile(home / ".config/lutris/games/vardo-quil-1.yml",
                  "game:\n  prefix: " + prefix + "\nrunner: wine\nwine:\n  version: lutris-8\n");
        // The length is given because the bytes hold zeros: without it the string would end after
        // the third byte.
        WriteFile(game, std::string("MZ\x90\0\x03\0\0\0", 8));
        chosen = platform::ChooseWinePrefix("SOFTWARE\\vardo quil").prefix;
        // The read names the key without Wow6432Node although the file holds it only there, so it
        // must reach the 32-bit view by itself. A failure here is fatal in SetUp, and the test's
        // body then does not run.
        ASSERT_TRUE(platform::ReadLocalMachineString(chosen, "SOFTWARE\\vardo quil", "FilePathToHDD")->keyExists);
    }

    // Starts the game with whichever Wine gets chosen and returns what that Wine recorded. The
    // fake wines have to be written before the call. When the start fails the result is empty, so
    // the caller's comparison fails as well.
    std::string Run()
    {
        auto started = platform::StartProgram(chosen, game);
        EXPECT_TRUE(Succeeded(started));
        if (!started)
            return {};
        auto& child = *started;
        // The script writes the record while it runs, so the record is read only once the child
        // has ended.
        child->WaitUntilEnded();
        EXPECT_EQ(child->FailureAtStart(), std::nullopt);
        return ReadFile(record);
    }

    // The order of the members matters: the later ones take their paths from home, so it is built
    // first, and it is destroyed last.
    TempFolder home;
    ScopedVariable homeVariable{"HOME", home.Path()};
    ScopedVariable prefixVariable{"WINEPREFIX", std::nullopt};
    platform::WinePrefix chosen;  // as the discovery found it
    ScopedVariable wineVariable{"WINE", std::nullopt};
    // The fake bin folder goes in front, so its wine is found before one installed on the machine.
    // The rest of PATH stays because the script needs mv. The check for null is needed since a
    // string cannot be built from a null pointer.
    ScopedVariable path{"PATH", home / "bin" + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "")};
    std::string game = home / "Games/vardo-quil/drive_c/Games/Vardo Quil/JPvard.exe";
    std::string record = home / "record";
    std::string managerWine = home / ".local/share/lutris/runners/wine/lutris-8/bin/wine";
    // What follows the runner's name in each record: the game as the only argument, then the
    // prefix. It is built from game and home and so has to be declared after both.
    std::string expectedTail = game + "\nWINEPREFIX=" + home / "Games/vardo-quil" + "\n";
};

TEST_F(WineChoice, WineVariableComesFirst)
{
    // All three candidates exist and record different names, so the first line of the record tells
    // which one ran. The folder of the third has a space in its name, which must not split the
    // path.
    WriteFakeWine(home / "bin/wine", "path", record);
    WriteFakeWine(managerWine, "lutris", record);
    WriteFakeWine(home / "own wine/wine", "own", record);
    ScopedVariable wine("WINE", home / "own wine/wine");
    EXPECT_EQ(Run(), "own\n" + expectedTail);
}

TEST_F(WineChoice, ThenTheWineThePrefixsManagerRecords)
{
    // The fixture has cleared WINE, which leaves two candidates. The manager's one lies in the
    // folder named lutris-8, the version written in the game's yml file.
    WriteFakeWine(home / "bin/wine", "path", record);
    WriteFakeWine(managerWine, "lutris", record);
    EXPECT_EQ(Run(), "lutris\n" + expectedTail);
}

TEST_F(WineChoice, ThenWineFromThePath)
{
    // The manager's Wine version has been removed.
    WriteFakeWine(home / "bin/wine", "path", record);
    // The yml file still names lutris-8, but nothing lies at its path, so the choice has to move
    // on to PATH instead of failing.
    EXPECT_EQ(Run(), "path\n" + expectedTail);
}

TEST_F(WineChoice, AWineVariableWithoutAFolderIsLookedForOnThePath)
{
    // A plain wine lies in the same folder, so ignoring the variable and falling back would record
    // \"path\" instead of \"staging\".
    WriteFakeWine(home / "bin/wine-staging", "staging", record);
    WriteFakeWine(home / "bin/wine", "path", record);
    ScopedVariable wine("WINE", "wine-staging");
    EXPECT_EQ(Run(), "staging\n" + expectedTail);
}

// Prefixes as the launchers' discovery describes them, each started the way its launcher
// starts it. The runners record their name, arguments and the variables Proton reads, and
// Proton's writes the game's save beside the game, as the game would.
TEST(LaunchersRunner, EachPrefixStartsTheWayItsLauncherWould)
{
    TempFolder home;
    ScopedVariable homeVariable("HOME", home.Path());
    const std::string record = home / "record";
    const std::string steam = home / ".local/share/Steam";
    const std::string protonFolder = steam + "/steamapps/common/Proton 9.0";
    const std::string compatData = steam + "/steamapps/compatdata/2471100";
    const std::string heroicCompat = home / "Games/Heroic/Prefixes/default/Vardo Quil";
    const std::string heroicWine = home / ".config/heroic/tools/wine/Wine-GE-latest/bin/wine";
    // The loop over the arguments leaves the last one in game, which is the game's path whether or
    // not a verb such as waitforexitandrun comes before it. Cutting from the last slash on then
    // gives its folder: \".../Vardo Quil/JPvard.exe\" becomes \".../Vardo Quil\", where the save
    // is written.
    const auto fakeRunner = [&](const std::string& path, const std::string& name) {
        WriteScript(path, "{ echo " + ShellQuoted(name) + "; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; "
                          "echo \"STEAM_COMPAT_DATA_PATH=$STEAM_COMPAT_DATA_PATH\"; "
                          "echo \"STEAM_COMPAT_CLIENT_INSTALL_PATH=$STEAM_COMPAT_CLIENT_INSTALL_PATH\"; "
                          "echo \"WINEPREFIX=$WINEPREFIX\"; } > " + ShellQuoted(record) + "\n"
                          "for a in \"$@\"; do game=$a; done\nprintf 'saved by %s' " + ShellQuoted(name) +
                          " > \"${game%/*}/Vardsave.dat\"\n");
    };
    fakeRunner(protonFolder + "/proton", "proton");
    fakeRunner(heroicWine, "heroic wine");
    fakeRunner(home / "own wine", "own wine");

    platform::WinePrefix steamPlace;
    steamPlace.folder = compatData + "/pfx";
    steamPlace.launcher = platform::PrefixLauncher::Steam;
    steamPlace.proton = true;
    steamPlace.protonFolder = protonFolder;
    steamPlace.compatData = compatData;
    steamPlace.steamRoot = steam;
    // The copy keeps the Proton folder and the proton flag. Only the place and the launcher
    // change, and the Steam folder is emptied, so the client path has to come from somewhere else.
    platform::WinePrefix heroicProton = steamPlace;
    heroicProton.folder = heroicCompat + "/pfx";
    heroicProton.launcher = platform::PrefixLauncher::Heroic;
    heroicProton.compatData = heroicCompat;
    heroicProton.steamRoot.clear();
    platform::WinePrefix heroicWinePlace;
    // A plain Wine prefix is the folder itself, with no pfx folder inside it as the Proton ones
    // have.
    heroicWinePlace.folder = heroicCompat;
    heroicWinePlace.launcher = platform::PrefixLauncher::Heroic;
    heroicWinePlace.managerWine = heroicWine;

    struct Case {
        const char* name;
        platform::WinePrefix place;
        bool steamLink;            // Steam's ~/.steam/steam link is there
        std::optional<std::string> wine;  // $WINE
        std::string runner;        // and its arguments, one a line
        // The values the runner must see in its environment. An empty one stands for a variable
        // that is unset or empty, since echo prints both alike.
        std::string compatData, client, prefix;
    };
    const std::string game = "/Games/Vardo Quil/JPvard.exe";
    // The client path is the Steam folder for Steam's own prefix. For Heroic's it is the
    // ~/.steam/steam link when that exists, written as the link and not as its target, and
    // otherwise the compat folder itself. With $WINE set, neither the verb nor the two Steam
    // variables are expected, even for a Proton prefix.
    const std::vector<Case> cases = {
        {"Steam's Proton prefix", steamPlace, false, std::nullopt, "proton\nwaitforexitandrun\n", compatData, steam,
         steamPlace.folder},
        {"Heroic's Proton prefix on a machine without Steam", heroicProton, false, std::nullopt,
         "proton\nwaitforexitandrun\n", heroicCompat, heroicCompat, heroicProton.folder},
        {"Heroic's Proton prefix beside Steam", heroicProton, true, std::nullopt, "proton\nwaitforexitandrun\n",
         heroicCompat, home / ".steam/steam", heroicProton.folder},
        {"Heroic's Wine prefix", heroicWinePlace, false, std::nullopt, "heroic wine\n", "", "", heroicCompat},
        {"$WINE over Proton", steamPlace, false, home / "own wine", "own wine\n", "", "", steamPlace.folder},
        {"$WINE over Heroic's Wine", heroicWinePlace, false, home / "own wine", "own wine\n", "", "", heroicCompat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one home, so the link of an earlier case has to go. This removes the
        // link and not the Steam folder behind it, and a link that is not there is no error.
        std::filesystem::remove(FsPath(home / ".steam/steam"));
        if (c.steamLink) {
            ASSERT_TRUE(platform::CreateFolders(home / ".steam"));
            std::filesystem::create_directory_symlink(FsPath(steam), FsPath(home / ".steam/steam"));
        }
        const std::string gamePath = c.place.folder + "/drive_c" + game;
        WriteFile(gamePath, std::string("MZ\x90\0\x03\0\0\0", 8));
        ScopedVariable wine("WINE", c.wine);
        // Both variables are cleared first, so what the runner records cannot come from the
        // environment the tests were started in.
        ScopedVariable compat("STEAM_COMPAT_DATA_PATH", std::nullopt);
        ScopedVariable client("STEAM_COMPAT_CLIENT_INSTALL_PATH", std::nullopt);
        auto started = platform::StartProgram(c.place, gamePath);
        ASSERT_TRUE(Succeeded(started));
        auto& child = *started;
        EXPECT_TRUE(child->StartsTheGame());
        child->WaitUntilEnded();
        EXPECT_EQ(child->FailureAtStart(), std::nullopt);
        EXPECT_EQ(ReadFile(record), c.runner + gamePath + "\nSTEAM_COMPAT_DATA_PATH=" + c.compatData +
                                        "\nSTEAM_COMPAT_CLIENT_INSTALL_PATH=" + c.client + "\nWINEPREFIX=" + c.prefix +
                                        "\n");
        // The runner's name is the first line: \"proton\\nwaitforexitandrun\\n\" gives \"proton\",
        // and the save must then read \"saved by proton\". The first and fifth cases share a
        // prefix but not a runner, so a save left by the first would not pass for the fifth's.
        const std::string runnerName = c.runner.substr(0, c.runner.find('\n'));
        EXPECT_EQ(ReadFile(c.place.folder + "/drive_c/Games/Vardo Quil/Vardsave.dat"), "saved by " + runnerName);
    }
}

TEST(LaunchersRunner, AProtonPrefixWithoutItsProtonIsNotStarted)
{
    TempFolder folder;
    platform::WinePrefix place;
    place.folder = folder / "compatdata/2471100/pfx";
    place.launcher = platform::PrefixLauncher::Steam;
    place.proton = true;
    place.compatData = folder / "compatdata/2471100";
    place.steamRoot = folder.Path();
    const std::string game = place.folder + "/drive_c/JPvard.exe";
    WriteFile(game, "MZ");
    // With WINE cleared and protonFolder left empty, nothing is there to run the prefix. The error
    // names the prefix folder and not the game.
    ScopedVariable wine("WINE", std::nullopt);
    const auto withoutProton = platform::StartProgram(place, game);
    EXPECT_FALSE(withoutProton);
    EXPECT_EQ(withoutProton.error().code, platform::ErrorCode::NoProton);
    EXPECT_EQ(withoutProton.error().path, place.folder);

    // $WINE is what the user sets for it.
    WriteFakeWine(folder / "own wine", "own", folder / "record");
    ScopedVariable ownWine("WINE", folder / "own wine");
    auto started = platform::StartProgram(place, game);
    ASSERT_TRUE(Succeeded(started));
    (*started)->WaitUntilEnded();
    // The user's Wine gets the game as its only argument, without Proton's verb, and the pfx
    // folder as its prefix.
    EXPECT_EQ(ReadFile(folder / "record"), "own\n" + game + "\nWINEPREFIX=" + place.folder + "\n");
}

TEST(WineTrouble, WineThatEndsAtOnceWithAFailureTellsWhy)
{
    struct Case {
        const char* name;
        std::string message;
        int status;
        std::optional<platform::ErrorCode> expected;
    };
    // The exit status decides whether there was a failure: the first case writes to the error
    // output but ends with 0, so none is expected. The text then decides which: the one about
    // wine32 gives No32BitWine, while any other text here, or none at all with status 53, gives
    // WineFailed.
    const std::vector<Case> cases = {
        {"ran and ended", "fixme:ntdll:NtQuerySystemInformation info_class SYSTEM_PERFORMANCE_INFORMATION", 0,
         std::nullopt},
        {"Debian without wine32",
         "it looks like wine32 is missing, you should install it.\nmultiarch needs to be enabled first.", 1,
         platform::ErrorCode::No32BitWine},
        {"another failure of Wine", "wine: could not load kernel32.dll, status c0000135", 1,
         platform::ErrorCode::WineFailed},
        {"a failure without a word", "", 53, platform::ErrorCode::WineFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WriteFakeWine(folder / "bin/wine", "wine", folder / "record", c.message, c.status);
        const std::string game = folder / "JPvard.exe";
        WriteFile(game, "MZ");
        ScopedVariable wine("WINE", std::nullopt);
        ScopedVariable path("PATH", folder / "bin" + ":" + (std::getenv("PATH") ? std::getenv("PATH") : ""));
        auto started = platform::StartProgram(NoPrefix, game);
        ASSERT_TRUE(Succeeded(started));
        auto& child = *started;
        child->WaitUntilEnded();
        const auto failure = child->FailureAtStart();
        // Both sides are optionals, so a missing failure compares equal to a case that expects
        // none and a failure is compared by its code.
        EXPECT_EQ(failure ? std::optional(failure->code) : std::nullopt, c.expected);
        if (failure) {
            EXPECT_EQ(failure->path, game);
        }
    }
}

TEST(WineTrouble, NoWineAtAllIsTold)
{
    TempFolder folder;
    ASSERT_TRUE(platform::CreateFolders(folder / "empty bin"));
    const std::string game = folder / "JPvard.exe";
    WriteFile(game, "MZ");
    ScopedVariable wine("WINE", std::nullopt);
    // PATH holds the empty folder alone, without the former value, so a Wine installed on the
    // machine cannot be found.
    ScopedVariable path("PATH", folder / "empty bin");
    const auto withoutWine = platform::StartProgram(NoPrefix, game);
    EXPECT_FALSE(withoutWine);
    EXPECT_EQ(withoutWine.error().code, platform::ErrorCode::NoWine);

    // A program that is not Windows' fails for its own reasons, not for want of Wine.
    WriteFile(folder / "game", "not a program");
    // WINE and PATH are still as above, so there is no Wine here either; the file's first bytes
    // are not MZ, and the error must therefore be a different one.
    const auto notAProgram = platform::StartProgram(NoPrefix, folder / "game");
    EXPECT_FALSE(notAProgram);
    EXPECT_NE(notAProgram.error().code, platform::ErrorCode::NoWine);
}

TEST(WineTrouble, AProgramNotStartedThroughWineHasNone)
{
    TempFolder folder;
    // A status other than 0 counts as a failure of Wine only when Wine was started. Here the
    // script is the program itself, so its 3 is its own affair.
    WriteScript(folder / "game", "exit 3\n");
    auto started = platform::StartProgram(NoPrefix, folder / "game");
    ASSERT_TRUE(Succeeded(started));
    auto& child = *started;
    child->WaitUntilEnded();
    EXPECT_EQ(child->FailureAtStart(), std::nullopt);
}

}  // namespace
