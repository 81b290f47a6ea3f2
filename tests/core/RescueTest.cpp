#include <filesystem>

#include "SlotsFixture.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

class RescueTest : public SlotsTest {
protected:
    void SetUp() override
    {
        Start();
        windows.Clear();
    }
    // Slots whose rows show a save, as the table shows them after loading.
    void Occupy(std::initializer_list<int> slots)
    {
        for (int slot : slots)
            PutSlot(slot, "slot " + std::to_string(slot), At(2024, 1, slot, 8, 0));
        keeper.Reload();
    }
};

TEST_F(RescueTest, NothingToDoWithoutAGameSave)
{
    EXPECT_TRUE(keeper.Rescues().Run(std::nullopt).MayGoOn());
    EXPECT_TRUE(windows.log.empty());
}

TEST_F(RescueTest, StoresIntoTheFirstFreeSlotAtStartUp)
{
    Occupy({1, 2, 3});
    PutGameSave("progress", At(2024, 6, 1, 22, 40, 30));

    EXPECT_TRUE(keeper.Rescues().Run(std::nullopt).MayGoOn());
    EXPECT_EQ(ReadFile(SlotFile(4)), "progress");
    EXPECT_EQ(platform::LastWriteStamp(SlotFile(4)), platform::LastWriteStamp(GameSave()));
    EXPECT_EQ(ReadFile(GameSave()), "progress");  // the game's save stays
    EXPECT_EQ(keeper.Row(4), (SlotRow{"", "2024/06/01 22:40", ""}));
    EXPECT_TRUE(keeper.Slots().AnyOccupied());
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"plain: 最新ファイルを 4番に保存しました。"});
}

TEST_F(RescueTest, BeforeALaunchSkipsTheLaunchSlotAndNamesBoth)
{
    Occupy({5});
    PutGameSave("progress", At(2024, 6, 1, 22, 40));
    EXPECT_TRUE(keeper.Rescues().Run(5).MayGoOn());
    EXPECT_EQ(ReadFile(SlotFile(1)), "progress");
    EXPECT_EQ(windows.Messages(),
              std::vector<std::string>{"plain: 最新ファイルを 1番に保存しました。\nセーブファイル 5番でゲームを始めます。"});
}

TEST_F(RescueTest, ASlotWithTheSameSaveEndsTheSearch)
{
    Occupy({6});
    fs::copy_file(FsPath(SlotFile(6)), FsPath(GameSave()));
    SetLastWriteTime(GameSave(), At(2024, 1, 6, 8, 0, 40));  // same minute as slot 6
    EXPECT_TRUE(keeper.Rescues().Run(std::nullopt).MayGoOn());
    EXPECT_TRUE(windows.log.empty());
    EXPECT_FALSE(platform::FileExists(SlotFile(1)));
}

TEST_F(RescueTest, ADifferentSaveOfTheSameMinuteIsStillRescued)
{
    Occupy({1});
    PutGameSave("newer progress", At(2024, 1, 1, 8, 0, 55));  // same time text as slot 1
    EXPECT_TRUE(keeper.Rescues().Run(std::nullopt).MayGoOn());
    EXPECT_EQ(ReadFile(SlotFile(1)), "slot 1");
    EXPECT_EQ(ReadFile(SlotFile(2)), "newer progress");
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"plain: 最新ファイルを 2番に保存しました。"});
}

TEST_F(RescueTest, WithoutAFreeSlotTheCallerStops)
{
    Occupy({1, 3, 4, 5, 6, 7, 8});
    PutGameSave("progress", At(2024, 6, 1, 22, 40));
    // Slot 2 is free but is the one about to be launched.
    EXPECT_FALSE(keeper.Rescues().Run(2).MayGoOn());
    EXPECT_FALSE(platform::FileExists(SlotFile(2)));
    EXPECT_EQ(windows.Messages(),
              std::vector<std::string>{"plain: 最新ファイルを保存しようとしましたが空きがありません。\n"
                                       "Quilの世界に入る前にどれかを削除して下さい。"});
}

// A free slot that cannot take the save since the table was read gives way to the next.
TEST_F(RescueTest, ASlotThatCannotTakeTheSaveGivesWayToTheNextFreeOne)
{
    PutGameSave("progress", At(2024, 6, 1, 22, 40));
    fs::remove_all(FsPath(appDir + "1"));
    WriteFile(appDir + "1", "a file where the slot folder belongs");

    EXPECT_TRUE(keeper.Rescues().Run(3).MayGoOn());
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"plain: 最新ファイルを 2番に保存しました。\n"
                                                           "セーブファイル 3番でゲームを始めます。"});
    EXPECT_EQ(ReadFile(SlotFile(2)), "progress");
    EXPECT_EQ(ReadFile(appDir + "1"), "a file where the slot folder belongs");
}

// When no free slot can take it, the first one's failure is shown and the caller stops.
TEST_F(RescueTest, ACopyThatFailsEverywhereIsReportedAndStopsTheCaller)
{
    PutGameSave("progress", At(2024, 6, 1, 22, 40));
    for (int slot = 1; slot <= 8; ++slot) {
        fs::remove_all(FsPath(appDir + std::to_string(slot)));
        WriteFile(appDir + std::to_string(slot), "a file where the slot folder belongs");
    }

    EXPECT_FALSE(keeper.Rescues().Run(3).MayGoOn());
    ASSERT_EQ(windows.Messages().size(), 1u);
    EXPECT_TRUE(windows.Messages()[0].starts_with("error: 最新ファイルを 1番に保存できませんでした。\nフォルダ " + appDir + "1 "))
        << windows.Messages()[0];
    EXPECT_EQ(ReadFile(GameSave()), "progress");
}

#ifndef _WIN32
// Slots that cannot hold a save show so, are never taken for free ones, and refuse every
// command with their number.
TEST_F(RescueTest, DamagedSlotsAreShownAndSkipped)
{
    fs::remove_all(FsPath(appDir + "1"));
    fs::create_directories(FsPath(temp / "elsewhere"));
    fs::create_directory_symlink(FsPath(temp / "elsewhere"), FsPath(appDir + "1"));  // a link
    fs::create_directories(FsPath(SlotFile(2)));                                       // a folder as the save
    fs::remove_all(FsPath(appDir + "3"));
    WriteFile(appDir + "3", "a file where the slot folder belongs");
    PutGameSave("progress", At(2024, 6, 1, 22, 40));
    Start();

    for (int slot : {1, 2, 3}) {
        EXPECT_EQ(keeper.Row(slot).name, "（破損）") << slot;
        EXPECT_FALSE(keeper.Slots()[slot].Occupied()) << slot;
    }
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"plain: 最新ファイルを 4番に保存しました。"});
    EXPECT_EQ(ReadFile(SlotFile(4)), "progress");
    EXPECT_TRUE(fs::is_empty(FsPath(temp / "elsewhere")));

    windows.Clear();
    keeper.Launches().Launch(1);
    keeper.Commands().Delete(2);
    keeper.Commands().Copy(4);
    keeper.Commands().Paste(3);
    EXPECT_EQ(windows.Messages(), (std::vector<std::string>{
                                      "error: セーブファイル 1番のフォルダが壊れているため使えません。",
                                      "error: セーブファイル 2番のフォルダが壊れているため使えません。",
                                      "error: セーブファイル 3番のフォルダが壊れているため使えません。"}));
    EXPECT_TRUE(fs::is_empty(FsPath(temp / "elsewhere")));
}
#endif

// The game's save is found whatever the case of its name, as the game under Wine finds it.
TEST_F(RescueTest, TheGameSaveIsRescuedWhateverTheCaseOfItsName)
{
    WriteFile(gameDir + "vardSAVE.DAT", "progress");
    SetLastWriteTime(gameDir + "vardSAVE.DAT", At(2024, 6, 1, 22, 40));
    Start();
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"plain: 最新ファイルを 1番に保存しました。"});
    EXPECT_EQ(ReadFile(SlotFile(1)), "progress");
    EXPECT_EQ(keeper.Row(1).saveTime, "2024/06/01 22:40");
}
