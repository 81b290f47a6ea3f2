// The program's entry checks with real processes on a real X server: the game's window,
// a copy of the program that runs already, a game that is not installed.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "core/DataPlace.h"
#include "core/SlotKeeper.h"
#include "core/Startup.h"
#include "headless/QuietWindows.h"
#include "platform/Files.h"
#include "platform/TopLevelWindows.h"
#include "platform/posix/ChildEnvironment.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"
#include "support/Within.h"


namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A program started for the test; killed at the end if it still runs.
class Program {
public:
    Program(const std::string& path, const std::vector<std::pair<std::string, std::string>>& variables)
    {
        platform::ChildEnvironment environment(variables);
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        EXPECT_EQ(posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environment.Get()), 0) << path;
    }
    ~Program()
    {
        if (!ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // True when the program ended by itself within the time, with exit code 0.
    bool EndsCleanlyWithin(std::chrono::milliseconds time)
    {
        Within(time, [this] { return !Running(); }, 20ms);
        return EndedCleanly();
    }
    bool Running()
    {
        if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_)
            ended_ = true;
        return !ended_;
    }
    bool EndedCleanly() const { return EndedWith(0); }
    bool EndedWith(int code) const { return ended_ && WIFEXITED(status_) && WEXITSTATUS(status_) == code; }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

bool WindowAppears(const std::string& title, std::chrono::milliseconds time = 15s)
{
    return Within(time, [&] { return platform::TopLevelWindowExists(title); }, 50ms);
}

class EntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X server (the test script runs the tests under xvfb-run)";
        ASSERT_EQ(std::system(("sh " QUILPIK_SOURCE_DIR "/scripts/make-game-prefix '" + prefix + "' " STAND_IN_GAME
                               " > /dev/null")
                                  .c_str()),
                  0);
        gameDir = prefix + "/drive_c/Program Files/Vardo Quil/";
        fs::create_directories(FsPath(runtime));
    }

    // A copy of the program in a folder of its own, where it keeps its slots.
    std::string InstallProgram(const std::string& name)
    {
        const std::string exe = temp / (name + "/QUILPIK");
        fs::create_directories(FsPath(temp / name));
        fs::copy_file(QUILPIK_EXE, FsPath(exe));
        return exe;
    }
    std::vector<std::pair<std::string, std::string>> Environment() const
    {
        return {{"WINEPREFIX", prefix}, {"QT_QPA_PLATFORM", "xcb"}, {"XDG_RUNTIME_DIR", runtime},
                {"XDG_DATA_HOME", temp / "data"}};
    }

    TempFolder temp;
    std::string prefix = temp / "prefix";
    std::string runtime = temp / "run";
    std::string gameDir;
};

TEST_F(EntryTest, ARunningGameStopsTheProgramWithAMessage)
{
    Program game(gameDir + "JPvard.exe", {{"QT_QPA_PLATFORM", "xcb"}, {"VARDO_QUIL_SCRIPT", "wait=60000;quit"}});
    ASSERT_TRUE(WindowAppears(GameWindowTitle));

    const std::string exe = InstallProgram("app");
    Program quilpik(exe, Environment());
    EXPECT_TRUE(WindowAppears("エラー"));
    EXPECT_FALSE(platform::TopLevelWindowExists(MainWindowTitle));
    // Nothing was made beside the program.
    EXPECT_FALSE(platform::FolderExists(temp / "app/1"));
}

TEST_F(EntryTest, AGameThatIsNotInstalledStopsTheProgramWithAMessage)
{
    WriteFile(prefix + "/system.reg", "WINE REGISTRY Version 2\n\n#arch=win64\n");
    const std::string exe = InstallProgram("app");
    Program quilpik(exe, Environment());
    EXPECT_TRUE(WindowAppears("エラー"));
    EXPECT_FALSE(platform::TopLevelWindowExists(MainWindowTitle));
    EXPECT_FALSE(platform::FolderExists(temp / "app/1"));
}

// A game that is not found ends the program with 1, whether its box offered to choose the
// prefix (no $WINEPREFIX; Esc there is 中止) or, $WINEPREFIX choosing, did not (Enter on its
// one button); nothing is made.
TEST_F(EntryTest, AGameThatIsNotFoundEndsTheProgramWithOne)
{
    struct Case {
        const char* what;
        bool variableSet;
        const char* key;
    };
    const Case cases[] = {{"the box that offers a prefix", false, "Escape"}, {"the plain box", true, "Return"}};
    WriteFile(prefix + "/system.reg", "WINE REGISTRY Version 2\n\n#arch=win64\n");
    fs::create_directories(FsPath(temp / "home"));
    const std::string exe = InstallProgram("app");
    for (const Case& c : cases) {
        auto environment = Environment();
        environment.push_back({"HOME", temp / "home"});
        if (!c.variableSet)
            std::erase_if(environment, [](const auto& variable) { return variable.first == "WINEPREFIX"; });
        Program quilpik(exe, environment);
        ASSERT_TRUE(WindowAppears("エラー")) << c.what;
        ASSERT_EQ(std::system(("xdotool search --sync --onlyvisible --pid " + std::to_string(quilpik.Pid()) +
                               " --name '^エラー$' windowfocus --sync >/dev/null && xdotool key " + c.key)
                                  .c_str()),
                  0);
        Within(15s, [&] { return !quilpik.Running(); }, 20ms);
        EXPECT_TRUE(quilpik.EndedWith(1)) << c.what;
        EXPECT_FALSE(platform::FolderExists(temp / "app/1")) << c.what;
        EXPECT_FALSE(platform::FileExists(temp / "app/QUILPIK.INI")) << c.what;
    }
}

TEST_F(EntryTest, ASecondCopyEndsSilentlyAndLeavesTheFirstRunning)
{
    const std::string first = InstallProgram("first");
    Program running(first, Environment());
    ASSERT_TRUE(WindowAppears(MainWindowTitle));
    EXPECT_TRUE(platform::FolderExists(temp / "first/8"));

    const std::string second = InstallProgram("second");
    Program again(second, Environment());
    EXPECT_TRUE(again.EndsCleanlyWithin(15s));
    EXPECT_FALSE(platform::FolderExists(temp / "second/1"));
    EXPECT_FALSE(platform::TopLevelWindowExists("エラー"));
    EXPECT_TRUE(platform::TopLevelWindowExists(MainWindowTitle));
}

// Two copies started at the same instant have no window yet for each other to find: the
// lock lets exactly one of them run.
TEST_F(EntryTest, TwoCopiesStartedTogetherLeaveOneRunning)
{
    const std::string exe = InstallProgram("app");
    for (int round = 1; round <= 5; ++round) {
        Program first(exe, Environment());
        Program second(exe, Environment());
        Within(15s, [&] { return !first.Running() || !second.Running(); }, 20ms);
        ASSERT_TRUE(WindowAppears(MainWindowTitle)) << "round " << round;
        std::this_thread::sleep_for(300ms);
        EXPECT_NE(first.Running(), second.Running()) << "round " << round;
        EXPECT_TRUE(first.EndedCleanly() || second.EndedCleanly()) << "round " << round;
    }
}

// A game started by hand after the program: the launch refuses before it puts anything in
// place, so neither the running game's progress nor the slot's save is replaced.
TEST_F(EntryTest, ALaunchIsRefusedWhileAGameStartedByHandRuns)
{
    class Windows : public QuietWindows {
    public:
        void ShowError(const std::string& text) override { errors.push_back(text); }
        std::vector<std::string> errors;
    } windows;
    const std::string exe = InstallProgram("app");
    WriteFile(temp / "app/3/Vardsave.dat", "slot three");
    WriteFile(gameDir + "Vardsave.dat", "the game's own");
    const ScopedVariable prefixVariable("WINEPREFIX", prefix);
    SlotKeeper keeper(windows, windows);
    ASSERT_EQ(keeper.Start(exe), SlotKeeper::Started::Yes);
    const std::string slotSave = keeper.Where().SlotFile(3);
    const std::string gameSave = keeper.Where().GameSaveFile();
    ASSERT_EQ(ReadFile(gameSave), "the game's own");

    Program game(gameDir + "JPvard.exe", {{"QT_QPA_PLATFORM", "xcb"}, {"VARDO_QUIL_SCRIPT", "wait=60000;quit"}});
    ASSERT_TRUE(WindowAppears(GameWindowTitle));
    keeper.Launches().Launch(3);

    EXPECT_EQ(windows.errors, std::vector<std::string>{"Vardo Quilを終了してから実行して下さい。"});
    EXPECT_EQ(ReadFile(gameSave), "the game's own");
    EXPECT_EQ(ReadFile(slotSave), "slot three");
    EXPECT_FALSE(keeper.Busy());
}

TEST_F(EntryTest, InstalledCopiesKeepTheirSlotsInTheDataFolderAndASecondOneEndsSilently)
{
    // Two copies in folders that refuse writes, as under /usr/bin.
    const std::string first = InstallProgram("first");
    const std::string second = InstallProgram("second");
    const ReadOnlyFolder firstReadOnly(temp / "first");
    const ReadOnlyFolder secondReadOnly(temp / "second");
    if (!firstReadOnly.Ok() || !secondReadOnly.Ok())
        GTEST_SKIP() << firstReadOnly.Why() << secondReadOnly.Why();
    Program running(first, Environment());
    ASSERT_TRUE(WindowAppears(MainWindowTitle));
    EXPECT_TRUE(platform::FolderExists(temp / "data/quilpik/8"));

    Program again(second, Environment());
    EXPECT_TRUE(again.EndsCleanlyWithin(15s));
    EXPECT_FALSE(platform::TopLevelWindowExists("エラー"));
    EXPECT_TRUE(platform::TopLevelWindowExists(MainWindowTitle));
    EXPECT_FALSE(platform::FolderExists(temp / "first/1"));
    EXPECT_FALSE(platform::FolderExists(temp / "second/1"));
}

// Installed as a package installs it: the program in .../bin, the install step's mark beside
// it in .../share. Run as root, whom no folder refuses, it still makes nothing in .../bin.
TEST_F(EntryTest, AnInstalledProgramMakesNothingBesideItselfThoughItsFolderTakesWrites)
{
    const std::string exe = InstallProgram("usr/bin");
    WriteFile(InstalledMarkOf(exe), "");
    Program running(exe, Environment());
    ASSERT_TRUE(WindowAppears(MainWindowTitle));
    EXPECT_TRUE(platform::FolderExists(temp / "data/quilpik/8"));
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(FsPath(temp / "usr/bin")))
        beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"QUILPIK"});
}

// A program that refuses to run leaves no trace: no data folder, no lock, no slot folder.
TEST_F(EntryTest, AnInstalledProgramThatMayNotRunMakesNothing)
{
    const std::string exe = InstallProgram("readonly");
    const ReadOnlyFolder readOnly(temp / "readonly");
    if (!readOnly.Ok())
        GTEST_SKIP() << readOnly.Why();
    {
        Program game(gameDir + "JPvard.exe", {{"QT_QPA_PLATFORM", "xcb"}, {"VARDO_QUIL_SCRIPT", "wait=60000;quit"}});
        ASSERT_TRUE(WindowAppears(GameWindowTitle));
        Program quilpik(exe, Environment());
        EXPECT_TRUE(WindowAppears("エラー"));
    }
    EXPECT_FALSE(fs::exists(FsPath(temp / "data")));
    EXPECT_TRUE(fs::is_empty(FsPath(runtime)));

    WriteFile(prefix + "/system.reg", "WINE REGISTRY Version 2\n\n#arch=win64\n");
    Program quilpik(exe, Environment());
    EXPECT_TRUE(WindowAppears("エラー"));
    EXPECT_FALSE(fs::exists(FsPath(temp / "data")));
    EXPECT_TRUE(fs::is_empty(FsPath(runtime)));
}

}  // namespace
