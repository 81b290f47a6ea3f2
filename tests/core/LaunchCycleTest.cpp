#include <chrono>
#include <filesystem>

#include "SlotsFixture.h"
#include "core/Messages.h"
#include "platform/Files.h"
#include "support/Within.h"

#ifndef _WIN32
#include <sys/stat.h>

#include "support/ScopedMount.h"
#endif

namespace fs = std::filesystem;

// Launch cycles with the stand-in game as the game, steered by its script.
class LaunchCycleTest : public SlotsTest {
protected:
    void SetUp() override
    {
        if (!StandInGameBuilt())
            GTEST_SKIP() << "the stand-in game is built with Qt, which this build leaves out";
        InstallStandInGame();
        gameLog = temp / "game.log";
        variables.Set("VARDO_QUIL_LOG", gameLog);
    }
    void PlayerWill(const std::string& script) { variables.Set("VARDO_QUIL_SCRIPT", script); }
    std::string GameLog() const { return ReadFile(gameLog); }

    // Waits until the running game has logged its save, then returns the save's stamp (the
    // test compares it with the slot's).
    std::optional<platform::FileStamp> StampOnceSaved()
    {
        Within(std::chrono::seconds(30), [this] { return GameLog().find("saved ") != std::string::npos; },
               std::chrono::milliseconds(20));
        return platform::LastWriteStamp(GameSave());
    }

    std::string gameLog;
};

TEST_F(LaunchCycleTest, TheGameGetsTheSlotsSaveAndItsSaveComesBack)
{
    PutSlot(3, "chapter two", At(2024, 1, 1, 10, 0));
    Start();
    keeper.SetName(3, "Quil");
    keeper.SetComment(3, "at the well");
    PlayerWill("save=chapter three;wait=200;quit");
    std::optional<platform::FileStamp> savedByGame;
    windows.whileGameRuns = [&] { savedByGame = StampOnceSaved(); };

    keeper.Launches().Launch(3);

    EXPECT_EQ(GameLog(), "start chapter two\nsaved chapter three\nquit\n");
    EXPECT_EQ(ReadFile(SlotFile(3)), "chapter three");
    ASSERT_TRUE(savedByGame);
    EXPECT_EQ(platform::LastWriteStamp(SlotFile(3)), savedByGame);  // the game's time, to the nanosecond
    EXPECT_FALSE(platform::FileExists(GameSave()));
    EXPECT_EQ(keeper.Row(3), (SlotRow{"Quil", SaveTimeText(SlotFile(3), keeper.TimeFormat()), "at the well"}));
    EXPECT_NE(keeper.Row(3).saveTime, "2024/01/01 10:00");
    EXPECT_TRUE(windows.Messages().empty());
    EXPECT_FALSE(keeper.Busy());
}

TEST_F(LaunchCycleTest, AnEmptySlotStartsANewGame)
{
    PutSlot(1, "stored", At(2024, 1, 1, 10, 0));
    fs::copy_file(FsPath(SlotFile(1)), FsPath(GameSave()));
    SetLastWriteTime(GameSave(), At(2024, 1, 1, 10, 0));
    Start();
    PlayerWill("save=fresh start;quit");

    keeper.Launches().Launch(3);

    EXPECT_EQ(GameLog(), "start new\nsaved fresh start\nquit\n");
    EXPECT_EQ(ReadFile(SlotFile(3)), "fresh start");
    EXPECT_EQ(ReadFile(SlotFile(1)), "stored");
    EXPECT_EQ(keeper.Row(3).name, "");  // the empty mark goes
    EXPECT_FALSE(keeper.Row(3).saveTime.empty());
    EXPECT_FALSE(platform::FileExists(GameSave()));
    EXPECT_TRUE(windows.Messages().empty());
}

TEST_F(LaunchCycleTest, QuittingWithoutSavingLeavesTheSlotAsItWas)
{
    PutSlot(4, "kept", At(2024, 1, 1, 10, 0, 7));
    Start();
    const auto before = platform::LastWriteStamp(SlotFile(4));
    PlayerWill("quit");

    keeper.Launches().Launch(4);
    EXPECT_EQ(GameLog(), "start kept\nquit\n");
    EXPECT_EQ(ReadFile(SlotFile(4)), "kept");
    EXPECT_EQ(platform::LastWriteStamp(SlotFile(4)), before);
    EXPECT_FALSE(platform::FileExists(GameSave()));

    keeper.Launches().Launch(6);
    EXPECT_FALSE(platform::FileExists(SlotFile(6)));
    EXPECT_EQ(keeper.Row(6), (SlotRow{"（空き）", "", ""}));
    EXPECT_TRUE(windows.Messages().empty());
}

TEST_F(LaunchCycleTest, ANewGameWithoutSavingKeepsTheExportState)
{
    Start();
    PlayerWill("quit");
    keeper.Launches().Launch(2);
    EXPECT_FALSE(keeper.Slots().AnyOccupied());
    EXPECT_EQ(keeper.Row(2).name, "（空き）");
}

TEST_F(LaunchCycleTest, AGameThatCannotStartIsReportedAndNothingIsLost)
{
    PutSlot(3, "chapter two", At(2024, 1, 1, 10, 0));
    fs::remove(FsPath(gameDir + "JPvard.exe"));
    Start();
    const auto before = platform::LastWriteStamp(SlotFile(3));

    keeper.Launches().Launch(3);

    ASSERT_EQ(windows.Messages().size(), 1u);
    EXPECT_TRUE(windows.Messages()[0].starts_with("error: Vardo Quilを起動できませんでした。"))
        << windows.Messages()[0];
    EXPECT_EQ(ReadFile(SlotFile(3)), "chapter two");
    EXPECT_EQ(platform::LastWriteStamp(SlotFile(3)), before);
    EXPECT_FALSE(platform::FileExists(GameSave()));
    EXPECT_EQ(keeper.Row(3).saveTime, "2024/01/01 10:00");
}

TEST_F(LaunchCycleTest, ASaveThatCannotComeBackStaysInTheGameFolder)
{
    PutSlot(3, "chapter two", At(2024, 1, 1, 10, 0));
    Start();
    PlayerWill("save=chapter three;wait=200;quit");
    windows.whileGameRuns = [&] {
        fs::remove_all(FsPath(appDir + "3"));
        WriteFile(appDir + "3", "a file where the slot folder belongs");
    };

    keeper.Launches().Launch(3);

    ASSERT_EQ(windows.Messages().size(), 1u);
    EXPECT_TRUE(windows.Messages()[0].starts_with(
        "error: ゲームのセーブファイルを 3番に保存できませんでした。\nセーブファイルはゲームのフォルダに残っています。"))
        << windows.Messages()[0];
    EXPECT_EQ(ReadFile(GameSave()), "chapter three");
    EXPECT_EQ(keeper.Row(3).saveTime, "2024/01/01 10:00");
}

#ifndef _WIN32
// The slot's folder replaced by a link while the game runs: the way back would write there.
TEST_F(LaunchCycleTest, ASlotFolderLinkedAwayDuringTheGameKeepsTheSaveInTheGameFolder)
{
    PutSlot(3, "chapter two", At(2024, 1, 1, 10, 0));
    const std::string elsewhere = temp / "elsewhere";
    WriteFile(elsewhere + "/Vardsave.dat", "the user's own file");
    Start();
    PlayerWill("save=chapter three;wait=200;quit");
    windows.whileGameRuns = [&] {
        fs::rename(FsPath(appDir + "3"), FsPath(temp / "three before"));
        fs::create_directory_symlink(FsPath(elsewhere), FsPath(appDir + "3"));
    };

    keeper.Launches().Launch(3);

    EXPECT_EQ(windows.Messages(),
              std::vector<std::string>{"error: " + messages::WithReason(messages::BringBackFailed(3), messages::DamagedSlot(3))});
    EXPECT_EQ(ReadFile(GameSave()), "chapter three");
    EXPECT_EQ(ReadFile(elsewhere + "/Vardsave.dat"), "the user's own file");
    EXPECT_EQ(keeper.Row(3).name, "（破損）");
}
#endif

TEST_F(LaunchCycleTest, ASaveThatCannotBePutInPlaceStopsTheCycle)
{
    PutSlot(3, "chapter two", At(2024, 1, 1, 10, 0));
    fs::create_directories(FsPath(GameSave() + "/blocker"));  // a folder where the save goes
    Start();

    keeper.Launches().Launch(3);

    ASSERT_EQ(windows.Messages().size(), 1u);
    EXPECT_TRUE(windows.Messages()[0].starts_with("error: セーブファイル 3番をゲームのフォルダにコピーできませんでした。"))
        << windows.Messages()[0];
    EXPECT_EQ(GameLog(), "");  // the game never started
    EXPECT_EQ(ReadFile(SlotFile(3)), "chapter two");
}

TEST_F(LaunchCycleTest, WithoutAFreeSlotNoFileIsTouched)
{
    for (int slot : {1, 3, 4, 5, 6, 7, 8})
        PutSlot(slot, "slot", At(2024, 1, slot, 8, 0));
    PutGameSave("unstored", At(2024, 6, 1, 22, 40));
    Start();  // the start-up rescue finds slot 2 as the only free slot and stores the save there
    ASSERT_EQ(ReadFile(SlotFile(2)), "unstored");
    fs::remove(FsPath(SlotFile(2)));
    keeper.Reload();
    windows.Clear();

    keeper.Launches().Launch(2);

    EXPECT_EQ(windows.Messages().size(), 1u);
    EXPECT_EQ(ReadFile(GameSave()), "unstored");
    EXPECT_FALSE(platform::FileExists(SlotFile(2)));
    EXPECT_EQ(GameLog(), "");
}

TEST_F(LaunchCycleTest, RowsOutsideTheSlotsDoNothing)
{
    PutGameSave("unstored", At(2024, 6, 1, 22, 40));
    PutSlot(1, "one", At(2024, 1, 1, 8, 0));
    Start();
    fs::remove(FsPath(SlotFile(2)));  // undo the start-up rescue
    keeper.Reload();
    windows.Clear();
    for (int row : {0, 9, -1})
        keeper.Launches().Launch(row);
    EXPECT_TRUE(windows.log.empty());
    EXPECT_EQ(ReadFile(GameSave()), "unstored");
    EXPECT_EQ(GameLog(), "");
}

TEST_F(LaunchCycleTest, CommandsThatMoveSavesWaitUntilTheGameHasEnded)
{
    PutSlot(1, "one", At(2024, 1, 1, 8, 0));
    PutSlot(2, "two", At(2024, 1, 2, 8, 0));
    Start();
    keeper.Commands().Copy(1);
    const std::string setDir = temp / "set";
    PlayerWill("wait=300;quit");
    bool busyMeanwhile = false;
    windows.whileGameRuns = [&] {
        busyMeanwhile = keeper.Busy();
        keeper.Commands().Delete(2);  // would ask first
        keeper.Commands().Paste(5);
        keeper.Launches().Launch(2);
        keeper.Sets().Export(setDir);
        keeper.Sets().Import(setDir);
    };

    keeper.Launches().Launch(1);

    EXPECT_TRUE(busyMeanwhile);
    EXPECT_FALSE(keeper.Busy());
    // The windows turned their commands off for the launch alone, and on again after it.
    EXPECT_EQ(windows.busyChanges, (std::vector<bool>{true, false}));
    EXPECT_TRUE(windows.Messages().empty());
    EXPECT_EQ(ReadFile(SlotFile(2)), "two");
    EXPECT_FALSE(platform::FileExists(SlotFile(5)));
    EXPECT_FALSE(platform::FolderExists(setDir));
    EXPECT_EQ(GameLog(), "start one\nquit\n");
}

#ifndef _WIN32
std::optional<ino_t> Inode(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return info.st_ino;
}

// On one file system the game's save itself becomes the slot's: no 64 MB copy to wait for
// after a game, and never two copies of it on the disk.
TEST_F(LaunchCycleTest, OnOneFileSystemTheSaveMovesIntoItsSlot)
{
    PutSlot(3, "chapter two", At(2024, 1, 1, 10, 0));
    Start();
    PlayerWill("save=chapter three;wait=200;quit");
    std::optional<ino_t> savedByGame;
    windows.whileGameRuns = [&] {
        StampOnceSaved();
        savedByGame = Inode(GameSave());
    };

    keeper.Launches().Launch(3);

    EXPECT_EQ(ReadFile(SlotFile(3)), "chapter three");
    ASSERT_TRUE(savedByGame);
    EXPECT_EQ(Inode(SlotFile(3)), savedByGame);
    EXPECT_FALSE(platform::FileExists(GameSave()));
}

// A slot on another disk than the game gets a copy, and the game folder's save goes once
// the copy is safe.
TEST_F(LaunchCycleTest, FromAnotherFileSystemTheSaveIsCopiedBack)
{
    fs::create_directories(FsPath(appDir + "3"));
    const ScopedMount otherDisk(appDir + "3", "tmpfs", "size=1m");
    if (!otherDisk.Mounted())
        GTEST_SKIP() << otherDisk.Why();
    PutSlot(3, "chapter two", At(2024, 1, 1, 10, 0));
    Start();
    PlayerWill("save=chapter three;wait=200;quit");
    std::optional<platform::FileStamp> savedByGame;
    windows.whileGameRuns = [&] { savedByGame = StampOnceSaved(); };

    keeper.Launches().Launch(3);

    EXPECT_EQ(ReadFile(SlotFile(3)), "chapter three");
    ASSERT_TRUE(savedByGame);
    EXPECT_EQ(platform::LastWriteStamp(SlotFile(3)), savedByGame);
    EXPECT_FALSE(platform::FileExists(GameSave()));
    EXPECT_TRUE(windows.Messages().empty());
}

// A slot folder that leads to the game's folder would have the copy back copy the save onto
// itself and then delete it, the only copy: no launch happens while one does.
TEST_F(LaunchCycleTest, NoLaunchWhileASlotFolderIsTheGameFolder)
{
    PutSlot(5, "five", At(2024, 1, 5, 8, 0));
    PutGameSave("the game's own", At(2024, 1, 1, 8, 0));
    PutSlot(3, "the game's own", At(2024, 1, 1, 8, 0));
    fs::remove_all(FsPath(appDir + "3"));
    fs::create_directory_symlink(FsPath(WithoutSlash(gameDir)), FsPath(appDir + "3"));
    Start();
    windows.Clear();

    for (int row : {3, 5, 6})
        keeper.Launches().Launch(row);

    const std::string refusal = "error: ゲームのフォルダがセーブファイル 3番のフォルダと同じです。";
    EXPECT_EQ(windows.Messages(), (std::vector<std::string>{refusal, refusal, refusal}));
    EXPECT_EQ(ReadFile(GameSave()), "the game's own");
    EXPECT_EQ(ReadFile(SlotFile(5)), "five");
    EXPECT_EQ(keeper.Row(3).name, "（破損）");
}
#endif

// A game installed from old media has upper-case names, which Wine matches as Windows does:
// the program finds the game and its save whatever their case, and puts the slot's save in
// under the name that is there, so that the game folder never holds two saves.
TEST_F(LaunchCycleTest, TheGameAndItsSaveAreFoundWhateverTheirCase)
{
    fs::rename(FsPath(gameDir + "JPvard.exe"), FsPath(gameDir + "JPVARD.EXE"));
    PutSlot(2, "chapter one", At(2024, 1, 1, 8, 0));
    PutSlot(3, "the old save", At(2024, 1, 3, 8, 0));
    WriteFile(gameDir + "VARDSAVE.DAT", "the old save");
    SetLastWriteTime(gameDir + "VARDSAVE.DAT", At(2024, 1, 3, 8, 0));
    Start();
    PlayerWill("save=chapter two;quit");

    keeper.Launches().Launch(2);

    EXPECT_EQ(GameLog(), "start chapter one\nsaved chapter two\nquit\n");
    EXPECT_EQ(ReadFile(SlotFile(2)), "chapter two");
    EXPECT_EQ(ReadFile(SlotFile(3)), "the old save");
    EXPECT_FALSE(fs::exists(FsPath(gameDir + "VARDSAVE.DAT")));
    EXPECT_FALSE(fs::exists(FsPath(gameDir + "Vardsave.dat")));
    EXPECT_TRUE(windows.Messages().empty());
}

// Without the game's program nothing reaches the game folder: its save stays as it was.
TEST_F(LaunchCycleTest, WithoutTheGameTheGameFolderIsNotTouched)
{
    PutSlot(2, "the game's own", At(2024, 1, 2, 8, 0));
    PutSlot(3, "chapter two", At(2024, 1, 3, 8, 0));
    PutGameSave("the game's own", At(2024, 1, 2, 8, 0));
    fs::remove(FsPath(gameDir + "JPvard.exe"));
    Start();
    const auto before = platform::LastWriteStamp(GameSave());

    keeper.Launches().Launch(3);

    ASSERT_EQ(windows.Messages().size(), 1u);
    EXPECT_EQ(windows.Messages()[0], "error: Vardo Quilを起動できませんでした。\n" + gameDir +
                                         "JPvard.exe を起動できませんでした。ファイルまたはフォルダが見つかりません。");
    EXPECT_EQ(ReadFile(GameSave()), "the game's own");
    EXPECT_EQ(platform::LastWriteStamp(GameSave()), before);
    EXPECT_EQ(ReadFile(SlotFile(3)), "chapter two");
}

#ifndef _WIN32
// The game reads a linked save through its link; its new save replaces the link, and the
// file the link led to keeps the old save.
TEST_F(LaunchCycleTest, ALinkedSaveIsPlayedAndItsLinkReplaced)
{
    const std::string synced = temp / "synced/save";
    WriteFile(synced, "chapter one");
    SetLastWriteTime(synced, At(2024, 1, 1, 8, 0));
    fs::create_directories(FsPath(appDir + "4"));
    fs::create_symlink(FsPath(synced), FsPath(SlotFile(4)));
    Start();
    PlayerWill("save=chapter two;quit");

    keeper.Launches().Launch(4);

    EXPECT_EQ(GameLog(), "start chapter one\nsaved chapter two\nquit\n");
    EXPECT_EQ(ReadFile(SlotFile(4)), "chapter two");
    EXPECT_FALSE(fs::is_symlink(FsPath(SlotFile(4))));
    EXPECT_EQ(ReadFile(synced), "chapter one");
    EXPECT_FALSE(fs::exists(FsPath(GameSave())));
    EXPECT_TRUE(windows.Messages().empty());
}
#endif
