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
        keeper.ReadIniFile();
    }
};

TEST_F(RescueTest, NothingToDoWithoutAGameSave)
{
    EXPECT_TRUE(keeper.SaveLastFile(-1));
    EXPECT_TRUE(windows.log.empty());
}

TEST_F(RescueTest, StoresIntoTheFirstFreeSlotAtStartUp)
{
    Occupy({1, 2, 3});
    PutGameSave("progress", At(2024, 6, 1, 22, 40, 30));

    EXPECT_TRUE(keeper.SaveLastFile(-1));
    EXPECT_EQ(ReadFile(SlotFile(4)), "progress");
    EXPECT_EQ(platform::LastWriteStamp(SlotFile(4)), platform::LastWriteStamp(GameSave()));
    EXPECT_EQ(ReadFile(GameSave()), "progress");  // the game's save stays
    EXPECT_EQ(keeper.Table()[4], (SlotRow{"", "2024/06/01 22:40", ""}));
    EXPECT_TRUE(keeper.ExportEnabled());
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"plain: 最新ファイルを 4番に保存しました。"});
}

TEST_F(RescueTest, BeforeALaunchSkipsTheLaunchSlotAndNamesBoth)
{
    Occupy({5});
    PutGameSave("progress", At(2024, 6, 1, 22, 40));
    EXPECT_TRUE(keeper.SaveLastFile(5));
    EXPECT_EQ(ReadFile(SlotFile(1)), "progress");
    EXPECT_EQ(windows.Messages(),
              std::vector<std::string>{"plain: 最新ファイルを 1番に保存しました。\nセーブファイル 5番でゲームを始めます。"});
}

TEST_F(RescueTest, ASlotWithTheSameSaveEndsTheSearch)
{
    Occupy({6});
    fs::copy_file(FsPath(SlotFile(6)), FsPath(GameSave()));
    SetLastWriteTime(GameSave(), At(2024, 1, 6, 8, 0, 40));  // same minute as slot 6
    EXPECT_TRUE(keeper.SaveLastFile(-1));
    EXPECT_TRUE(windows.log.empty());
    EXPECT_FALSE(platform::FileExists(SlotFile(1)));
}

TEST_F(RescueTest, ADifferentSaveOfTheSameMinuteIsStillRescued)
{
    Occupy({1});
    PutGameSave("newer progress", At(2024, 1, 1, 8, 0, 55));  // same time text as slot 1
    EXPECT_TRUE(keeper.SaveLastFile(-1));
    EXPECT_EQ(ReadFile(SlotFile(1)), "slot 1");
    EXPECT_EQ(ReadFile(SlotFile(2)), "newer progress");
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"plain: 最新ファイルを 2番に保存しました。"});
}

TEST_F(RescueTest, WithoutAFreeSlotTheCallerStops)
{
    Occupy({1, 3, 4, 5, 6, 7, 8});
    PutGameSave("progress", At(2024, 6, 1, 22, 40));
    // Slot 2 is free but is the one about to be launched.
    EXPECT_FALSE(keeper.SaveLastFile(2));
    EXPECT_FALSE(platform::FileExists(SlotFile(2)));
    EXPECT_EQ(windows.Messages(),
              std::vector<std::string>{"plain: 最新ファイルを保存しようとしましたが空きがありません。\n"
                                       "Quilの世界に入る前にどれかを削除して下さい。"});
}

TEST_F(RescueTest, ACopyThatFailsIsReportedAndStopsTheCaller)
{
    PutGameSave("progress", At(2024, 6, 1, 22, 40));
    fs::remove_all(FsPath(appDir + "1"));
    WriteFile(appDir + "1", "a file where the slot folder belongs");

    EXPECT_FALSE(keeper.SaveLastFile(3));
    ASSERT_EQ(windows.Messages().size(), 1u);
    EXPECT_TRUE(windows.Messages()[0].starts_with("error: 最新ファイルを 1番に保存できませんでした。"))
        << windows.Messages()[0];
    EXPECT_EQ(keeper.Table()[1].name, "（空き）");
    EXPECT_EQ(ReadFile(GameSave()), "progress");
}
