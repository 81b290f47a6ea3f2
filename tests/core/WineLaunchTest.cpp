// The launch cycle when Wine cannot run the game: the user reads why and what to do, and
// every save stays where it was. A fake `wine` on the PATH plays Wine.
#include <filesystem>

#include "SlotsFixture.h"
#include "core/Messages.h"
#include "platform/Files.h"
#include "support/GameInstall.h"
#include "support/ShellScript.h"

namespace fs = std::filesystem;

namespace {

class WineLaunch : public SlotsTest {
protected:
    void SetUp() override
    {
        WriteFile(gameDir + "JPvard.exe", std::string("MZ\x90\0\x03\0\0\0", 8));
        variables.Set("WINE", std::nullopt);
        // Only the fake wine: none of the machine's own.
        variables.Set("PATH", temp / "bin");
        PutSlot(3, "chapter two", At(2024, 1, 1, 10, 0));
        Start();
    }

    // The fake wine runs `body` (shell built-ins only) with the game's path in $1.
    void FakeWine(const std::string& body)
    {
        WriteFile(temp / "bin/wine", "#!/bin/sh\n" + body);
        fs::permissions(FsPath(temp / "bin/wine"), fs::perms(0755));
    }

    void ExpectNothingLost()
    {
        EXPECT_EQ(ReadFile(SlotFile(3)), "chapter two");
        EXPECT_EQ(keeper.Row(3).saveTime, "2024/01/01 10:00");
    }
};

TEST_F(WineLaunch, WineEndingAtOnceIsExplained)
{
    struct Case {
        const char* name;
        std::string wine;  // the fake wine's body; empty: no wine at all
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"no wine", "", messages::NoWine},
        {"no 32-bit Wine", "echo 'it looks like wine32 is missing, you should install it.' >&2\nexit 1\n",
         messages::No32BitWine},
        {"Wine fails otherwise", "echo 'wine: could not load kernel32.dll, status c0000135' >&2\nexit 1\n",
         messages::WineFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(FsPath(temp / "bin/wine"));
        if (!c.wine.empty())
            FakeWine(c.wine);
        windows.Clear();

        keeper.Launches().Launch(3);

        EXPECT_EQ(windows.Messages(),
                  std::vector<std::string>{"error: " + messages::WithReason(messages::GameDidNotStart, c.reason)});
        ExpectNothingLost();
    }
}

TEST_F(WineLaunch, AGameThatSavedBeforeFailingIsNoStartFailure)
{
    // The player saved, then the game ended with a failure: the save comes back, and the
    // user is not told that the game never started.
    FakeWine("printf 'chapter three' > \"${1%/*}/Vardsave.dat\"\nexit 1\n");
    keeper.Launches().Launch(3);
    EXPECT_TRUE(windows.Messages().empty());
    EXPECT_EQ(ReadFile(SlotFile(3)), "chapter three");
}

TEST_F(WineLaunch, WineThatRanAndEndedWellSaysNothing)
{
    FakeWine("echo 'fixme:ver:GetCurrentPackageId stub' >&2\nexit 0\n");
    keeper.Launches().Launch(3);
    EXPECT_TRUE(windows.Messages().empty());
    ExpectNothingLost();
}

}  // namespace

namespace {

// The game in a prefix of Steam's, started through the newest Proton of its library. The fake
// Proton records what it got and then saves as the game would.
class ProtonLaunch : public SlotsTest {
protected:
    void SetUp() override
    {
        variables.Set("HOME", temp / "home");
        variables.Set("WINE", std::nullopt);
        variables.Set("PATH", temp / "bin");
        for (const char* name : {"STEAM_COMPAT_DATA_PATH", "STEAM_COMPAT_CLIENT_INSTALL_PATH"})
            variables.Set(name, std::nullopt);
        const game_install::Installation installation = game_install::Install(prefix);
        gameDir = installation.gameDir;
        for (const game_install::Variable& variable : installation.variables)
            variables.Set(variable.name, variable.value);
        WriteFile(gameDir + "JPvard.exe", std::string("MZ\x90\0\x03\0\0\0", 8));
        PutSlot(3, "chapter two", At(2024, 1, 1, 10, 0));
    }

    void WriteProton()
    {
        WriteScript(proton, "{ for a in \"$@\"; do printf '%s\\n' \"$a\"; done; "
                            "echo \"STEAM_COMPAT_DATA_PATH=$STEAM_COMPAT_DATA_PATH\"; "
                            "echo \"STEAM_COMPAT_CLIENT_INSTALL_PATH=$STEAM_COMPAT_CLIENT_INSTALL_PATH\"; } > " +
                                ShellQuoted(record) + "\nprintf 'saved under proton' > \"${2%/*}/Vardsave.dat\"\n");
    }

    // Starts the keeper, which finds the prefix; false when it is not taken for Proton's.
    bool StartInProtonsPrefix()
    {
        Start();
        return keeper.Where().winePrefix.proton;
    }

    std::string steam = temp / "home/.local/share/Steam";
    std::string compatData = steam + "/steamapps/compatdata/2471100";
    std::string prefix = compatData + "/pfx";
    std::string proton = steam + "/steamapps/common/Proton 9.0/proton";
    std::string record = temp / "record";
};

TEST_F(ProtonLaunch, TheGameRunsThroughProtonAndItsSaveComesBack)
{
    WriteProton();
    if (!StartInProtonsPrefix())
        GTEST_SKIP() << "the prefix in use is not known to be Proton's";
    keeper.Launches().Launch(3);

    EXPECT_TRUE(windows.Messages().empty());
    EXPECT_EQ(ReadFile(record), "waitforexitandrun\n" + gameDir + "JPvard.exe\nSTEAM_COMPAT_DATA_PATH=" + compatData +
                                    "\nSTEAM_COMPAT_CLIENT_INSTALL_PATH=" + steam + "\n");
    EXPECT_EQ(ReadFile(SlotFile(3)), "saved under proton");
}

TEST_F(ProtonLaunch, WithoutItsProtonTheUserLearnsWhatToSet)
{
    // Steam's folders are there, no Proton in them.
    ASSERT_TRUE(platform::CreateFolders(steam + "/steamapps/common"));
    if (!StartInProtonsPrefix())
        GTEST_SKIP() << "the prefix in use is not known to be Proton's";
    keeper.Launches().Launch(3);

    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"error: " + messages::WithReason(
                                                              messages::GameDidNotStart, messages::NoProton(prefix))});
    EXPECT_EQ(ReadFile(SlotFile(3)), "chapter two");
    EXPECT_FALSE(platform::FileExists(GameSave()));
}

}  // namespace
