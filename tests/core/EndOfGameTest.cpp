// The end of the game when what starts it is not the game: a launcher's command (the program
// as a launcher's wrapper) or a Wine that ends before the game does. The game's window is
// looked for on the X server, so the stand-in game draws there.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SlotsFixture.h"
#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "platform/Files.h"
#include "support/ShellScript.h"

namespace fs = std::filesystem;

namespace {

class EndOfGame : public SlotsTest {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X server and DISPLAY is not set; scripts/test runs the tests on a virtual one";
        if (!StandInGameBuilt())
            GTEST_SKIP() << "the stand-in game is not built";
        InstallStandInGame();
        variables.Set("QT_QPA_PLATFORM", "xcb");
        variables.Set("VARDO_QUIL_LOG", log);
        PutSlot(3, "chapter two", At(2024, 1, 1, 10, 0));
        Start();
    }

    // A launcher's command: a script that gets the game's path in $1.
    std::vector<std::string> Command(const std::string& body)
    {
        WriteScript(temp / "launch", body);
        return {temp / "launch", gameDir + "JPvard.exe"};
    }

    void ExpectOnlySlot3Changed()
    {
        for (int slot = 1; slot <= 8; ++slot) {
            if (slot != 3) {
                EXPECT_FALSE(platform::FileExists(SlotFile(slot))) << slot;
            }
        }
        // Nothing is left for the next start to rescue into another slot.
        EXPECT_FALSE(platform::FileExists(GameSave()));
    }

    std::string log = temp / "game.log";
};

TEST_F(EndOfGame, TheSaveComesBackOnlyOnceTheGamesWindowHasGone)
{
    struct Case {
        const char* name;
        std::string launch;  // the launcher's command, which ends before the game has saved
        std::string game;    // the stand-in game's steps
        std::string saved;
    };
    const std::vector<Case> cases = {
        {"the command starts the game apart and ends at once",
         "setsid \"$1\" </dev/null >/dev/null 2>&1 &\n", "wait=1500;save=chapter three;quit", "chapter three"},
        {"the game's window shows a while after the command ended",
         "(sleep 2; exec \"$1\") </dev/null >/dev/null 2>&1 &\n", "save=late chapter;quit", "late chapter"},
        {"the game shows no window, and saves after the command ended",
         "(sleep 2; printf 'no window' > \"${1%/*}/Vardsave.dat\") </dev/null >/dev/null 2>&1 &\n", "", "no window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        variables.Set("VARDO_QUIL_SCRIPT", c.game);
        keeper.SetLaunchCommand(Command(c.launch));
        windows.Clear();

        EXPECT_TRUE(keeper.Launches().Launch(3).Ran());

        EXPECT_TRUE(windows.Messages().empty());
        EXPECT_EQ(ReadFile(SlotFile(3)), c.saved);
        ExpectOnlySlot3Changed();
    }
}

TEST_F(EndOfGame, AWineThatEndsWhileTheGamesWindowIsUpDidStartIt)
{
    // The game under Wine's name, and the stand-in game itself beside it, which the fake wine
    // starts apart; the wine ends with a failure once the game's window is up.
    fs::rename(FsPath(gameDir + "JPvard.exe"), FsPath(gameDir + "JPvard-game"));
    WriteFile(gameDir + "JPvard.exe", std::string("MZ\x90\0\x03\0\0\0", 8));
    const std::string shown = temp / "shown";
    WriteScript(temp / "bin/wine", "setsid \"${1%/*}/JPvard-game\" </dev/null >/dev/null 2>&1 &\n"
                                   "while [ ! -e " + ShellQuoted(shown) + " ]; do sleep 0.1; done\n"
                                   "echo 'wine: failed' >&2\nexit 1\n");
    variables.Set("WINE", std::nullopt);
    variables.Set("PATH", temp / "bin:/usr/bin:/bin");
    variables.Set("VARDO_QUIL_SCRIPT", "touch=" + shown + ";wait=1500;save=later progress;quit");

    EXPECT_TRUE(keeper.Launches().Launch(3).Ran());

    EXPECT_TRUE(windows.Messages().empty());
    EXPECT_EQ(ReadFile(SlotFile(3)), "later progress");
    ExpectOnlySlot3Changed();
    EXPECT_EQ(ReadFile(log), "start chapter two\nsaved later progress\nquit\n");
}

// A command that starts the game and then waits on something else: once the game's window has
// been gone a while, the user may take the save back; after a No, the question comes again
// only when they ask the run to end. The command is left running.
TEST_F(EndOfGame, ACommandThatOutlivesTheGamesWindowIsAskedAbout)
{
    const std::string pid = temp / "command.pid";
    variables.Set("VARDO_QUIL_SCRIPT", "wait=1500;save=chapter three;quit");
    keeper.SetLaunchCommand(Command("\"$1\"\necho $$ > " + ShellQuoted(pid) + "\nexec sleep 600\n"));
    windows.answers = {false, true};
    int asked = 0;
    windows.whileAsking = [&] {
        // No to the first question, then the exit button.
        if (++asked == 1)
            windows.endRequested = true;
    };

    EXPECT_TRUE(keeper.Launches().Launch(3).Ran());

    const std::string question = "confirm: " + messages::StarterStillRuns(3);
    EXPECT_EQ(windows.Messages(), (std::vector<std::string>{question, question}));
    EXPECT_EQ(ReadFile(SlotFile(3)), "chapter three");
    ExpectOnlySlot3Changed();
    const int command = std::stoi(ReadFile(pid));
    EXPECT_EQ(::kill(command, 0), 0) << "the command was stopped";
    ::kill(command, SIGKILL);
}

// The launcher's command saved through the game and then crashed: the box names the command.
TEST_F(EndOfGame, ACrashOfTheCommandIsNamedAsTheCommands)
{
    variables.Set("VARDO_QUIL_SCRIPT", "wait=1500;save=chapter three;quit");
    keeper.SetLaunchCommand(Command("\"$1\"\nkill -SEGV $$\n"));

    EXPECT_TRUE(keeper.Launches().Launch(3).Ran());

    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"plain: " + messages::CommandCrashed(temp / "launch", 3)});
    EXPECT_EQ(ReadFile(SlotFile(3)), "chapter three");
}

TEST_F(EndOfGame, ACommandThatCannotStartChangesNothing)
{
    WriteFile(temp / "bin/not-a-program", "neither a script nor a program");
    fs::permissions(FsPath(temp / "bin/not-a-program"), fs::perms(0755));
    variables.Set("PATH", temp / "bin:/usr/bin:/bin");
    struct Case {
        const char* name;
        std::string command;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"not on the PATH", "no-such-launcher",
         ErrorReason(platform::FoundError(platform::Action::Start, "no-such-launcher", platform::ErrorCode::NotFound))},
        {"a file that cannot run", "not-a-program", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keeper.SetLaunchCommand({c.command, "%command%"});
        windows.Clear();

        EXPECT_FALSE(keeper.Launches().Launch(3).Ran());

        const std::vector<std::string> boxes = windows.Messages();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].starts_with("error: " + messages::CommandDidNotStart(c.command) + "\n")) << boxes[0];
        if (!c.reason.empty()) {
            EXPECT_EQ(boxes[0], "error: " + messages::WithReason(messages::CommandDidNotStart(c.command), c.reason));
        }
        EXPECT_EQ(ReadFile(SlotFile(3)), "chapter two");
        EXPECT_EQ(keeper.Row(3).saveTime, "2024/01/01 10:00");
        ExpectOnlySlot3Changed();
        EXPECT_FALSE(platform::FileExists(log));
    }
}

}  // namespace
