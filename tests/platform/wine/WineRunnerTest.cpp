// Which Wine runs the game, in which prefix, and what it says when it cannot. The fake
// `wine` is a shell script: these tests are for the POSIX backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "support/ScopedVariable.h"
#include "support/ShellScript.h"
#include "support/TempFolder.h"

namespace {

// A fake wine named `name` that records its name, its arguments and WINEPREFIX, writes
// `message` to its error output and ends with `status`.
void WriteFakeWine(const std::string& path, const std::string& name, const std::string& record,
                   const std::string& message = "", int status = 0)
{
    // The record is written under a temporary name and then renamed, so a finished record appears
    // in one step. For name "path" it holds three lines: path, the game's file, and WINEPREFIX=
    // with the folder. An empty message leaves the printf out altogether, so nothing, not even a
    // blank line, reaches the error output.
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
    void SetUp() override
    {
        // The key lies under Wow6432Node while the lookup below asks for SOFTWARE\vardo quil, so
        // the read has to map the name to the 32-bit view. Four backslashes here become two in the
        // file, which is how a .reg file escapes one.
        const std::string prefix = home / "Games/vardo-quil";
        WriteFile(prefix + "/system.reg", "WINE REGISTRY Version 2\n\n#arch=win64\n\n"
                                          "[Software\\\\Wow6432Node\\\\vardo quil] 1700000000\n"
                                          "\"FilePathToHDD\"=\"C:\\\\Games\\\\Vardo Quil\"\n");
        // The version has to match the folder name in managerWine, lutris-8, or the manager's Wine
        // would not be found by the tests that install it.
        WriteFile(home / ".config/lutris/games/vardo-quil-1.yml",
                  "game:\n  prefix: " + prefix + "\nrunner: wine\nwine:\n  version: lutris-8\n");
        // The length is given because the bytes contain zeros; without it the string would end
        // after the third byte.
        WriteFile(game, std::string("MZ\x90\0\x03\0\0\0", 8));
        ASSERT_TRUE(platform::ReadLocalMachineString("SOFTWARE\\vardo quil", "FilePathToHDD").keyExists);
    }

    // Gives back what the fake wine recorded, or an empty string if nothing started, so the
    // caller's comparison fails instead of a null child being used.
    std::string Run()
    {
        platform::Error error;
        auto child = platform::StartProgram(game, &error);
        EXPECT_NE(child, nullptr) << error.systemText;
        if (!child)
            return {};
        // The script writes its record while it runs, so the record may be read only after the
        // end.
        child->WaitUntilEnded();
        EXPECT_EQ(child->TroubleAtStart(), platform::StartTrouble::None);
        return ReadFile(record);
    }

    // Has to stay the first member: the initialisers below build their paths from it, and members
    // are set up in the order of their declaration.
    TempFolder home;
    ScopedVariable homeVariable{"HOME", home.Path()};
    ScopedVariable prefixVariable{"WINEPREFIX", std::nullopt};
    ScopedVariable wineVariable{"WINE", std::nullopt};
    // The fakes' folder goes in front of the old PATH, which has to stay because the script calls
    // mv.
    ScopedVariable path{"PATH", home / "bin" + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "")};
    // The same place as C:\Games\Vardo Quil in the registry, seen through the prefix's drive_c.
    std::string game = home / "Games/vardo-quil/drive_c/Games/Vardo Quil/JPvard.exe";
    std::string record = home / "record";
    std::string managerWine = home / ".local/share/lutris/runners/wine/lutris-8/bin/wine";
    // What follows the name in the record: the game as the one argument, then the prefix.
    std::string expectedTail = game + "\nWINEPREFIX=" + home / "Games/vardo-quil" + "\n";
};

// All three fakes are in place, so the order of choice alone decides. The blank in "own wine" also
// shows that the path survives as one word.
TEST_F(WineChoice, WineVariableComesFirst)
{
    WriteFakeWine(home / "bin/wine", "path", record);
    WriteFakeWine(managerWine, "lutris", record);
    WriteFakeWine(home / "own wine/wine", "own", record);
    ScopedVariable wine("WINE", home / "own wine/wine");
    EXPECT_EQ(Run(), "own\n" + expectedTail);
}

TEST_F(WineChoice, ThenTheWineThePrefixsManagerRecords)
{
    WriteFakeWine(home / "bin/wine", "path", record);
    WriteFakeWine(managerWine, "lutris", record);
    EXPECT_EQ(Run(), "lutris\n" + expectedTail);
}

TEST_F(WineChoice, ThenWineFromThePath)
{
    // The manager's Wine version has been removed.
    WriteFakeWine(home / "bin/wine", "path", record);
    EXPECT_EQ(Run(), "path\n" + expectedTail);
}

// A plain "wine" is there as well; were the variable ignored, the record would begin with "path".
TEST_F(WineChoice, AWineVariableWithoutAFolderIsLookedForOnThePath)
{
    WriteFakeWine(home / "bin/wine-staging", "staging", record);
    WriteFakeWine(home / "bin/wine", "path", record);
    ScopedVariable wine("WINE", "wine-staging");
    EXPECT_EQ(Run(), "staging\n" + expectedTail);
}

TEST(WineTrouble, WineThatEndsAtOnceWithAFailureTellsWhy)
{
    struct Case {
        const char* name;
        std::string message;
        int status;
        platform::StartTrouble expected;
    };
    // The exit status decides whether there is trouble, the text only which kind: output with
    // status 0 is no trouble, and status 53 without any output still is.
    const std::vector<Case> cases = {
        {"ran and ended", "fixme:ntdll:NtQuerySystemInformation info_class SYSTEM_PERFORMANCE_INFORMATION", 0,
         platform::StartTrouble::None},
        {"Debian without wine32",
         "it looks like wine32 is missing, you should install it.\nmultiarch needs to be enabled first.", 1,
         platform::StartTrouble::No32BitWine},
        {"another failure of Wine", "wine: could not load kernel32.dll, status c0000135", 1,
         platform::StartTrouble::WineFailed},
        {"a failure without a word", "", 53, platform::StartTrouble::WineFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WriteFakeWine(folder / "bin/wine", "wine", folder / "record", c.message, c.status);
        const std::string game = folder / "JPvard.exe";
        WriteFile(game, "MZ");
        ScopedVariable wine("WINE", std::nullopt);
        ScopedVariable path("PATH", folder / "bin" + ":" + (std::getenv("PATH") ? std::getenv("PATH") : ""));
        platform::Error error;
        auto child = platform::StartProgram(game, &error);
        ASSERT_NE(child, nullptr) << error.systemText;
        child->WaitUntilEnded();
        EXPECT_EQ(child->TroubleAtStart(), c.expected);
    }
}

TEST(WineTrouble, NoWineAtAllIsTold)
{
    TempFolder folder;
    // This empty folder becomes the whole PATH, so a Wine installed on the machine cannot be
    // picked up.
    ASSERT_TRUE(platform::CreateFolders(folder / "empty bin", nullptr));
    const std::string game = folder / "JPvard.exe";
    WriteFile(game, "MZ");
    ScopedVariable wine("WINE", std::nullopt);
    ScopedVariable path("PATH", folder / "empty bin");
    platform::Error error;
    auto trouble = platform::StartTrouble::None;
    // With no child to ask, the reason comes back through the third argument.
    EXPECT_EQ(platform::StartProgram(game, &error, &trouble), nullptr);
    EXPECT_EQ(trouble, platform::StartTrouble::NoWine);

    // A program that is not Windows' fails for its own reasons, not for want of Wine.
    WriteFile(folder / "game", "not a program");
    EXPECT_EQ(platform::StartProgram(folder / "game", &error, &trouble), nullptr);
    // The variable still held NoWine from the first call, so this also shows that a call sets it
    // anew.
    EXPECT_EQ(trouble, platform::StartTrouble::None);
}

// Status 3 would count as WineFailed had Wine run the program; here it is the program's own
// affair.
TEST(WineTrouble, AProgramNotStartedThroughWineHasNone)
{
    TempFolder folder;
    WriteScript(folder / "game", "exit 3\n");
    auto child = platform::StartProgram(folder / "game", nullptr);
    ASSERT_NE(child, nullptr);
    child->WaitUntilEnded();
    EXPECT_EQ(child->TroubleAtStart(), platform::StartTrouble::None);
}

}  // namespace
