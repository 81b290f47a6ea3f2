/*
 * Drives the keeper's delete, copy and paste commands on real save files, with the answers to its
 * questions scripted in advance. Each test begins with saves in slots 2 and 4, then compares the
 * files on disk, the slot's row and the logged messages with what the command should leave. An
 * answer has to be set before the command that asks for it, and files changed directly need a
 * Reload before the keeper's rows follow.
 */
#include <filesystem>

#include "SlotsFixture.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

class SlotCommandsTest : public SlotsTest {
protected:
    void SetUp() override
    {
        PutSlot(2, "two", At(2024, 1, 2, 8, 0));
        PutSlot(4, "four", At(2024, 1, 4, 8, 0));
        Start();
        keeper.SetName(2, "Quil");
        keeper.SetComment(2, "at the well");
        // Drops what start-up logged, so that a test can compare the whole message list.
        windows.Clear();
    }
};

TEST_F(SlotCommandsTest, DeleteAsksThenEmptiesTheSlot)
{
    windows.answers = {true};
    keeper.Commands().Delete(2);
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"confirm: セーブファイル 2番を消しますか？"});
    EXPECT_FALSE(platform::FileExists(SlotFile(2)));
    EXPECT_EQ(keeper.Row(2), (SlotRow{"（空き）", "", ""}));
    EXPECT_TRUE(keeper.Slots().AnyOccupied());  // slot 4 still holds a save

    windows.answers = {true};
    keeper.Commands().Delete(4);
    EXPECT_FALSE(keeper.Slots().AnyOccupied());
}

TEST_F(SlotCommandsTest, AnsweringNoOrAnEmptySlotChangesNothing)
{
    windows.answers = {false};
    keeper.Commands().Delete(2);
    EXPECT_EQ(ReadFile(SlotFile(2)), "two");
    EXPECT_EQ(keeper.Row(2).name, "Quil");

    // The refused delete logged its question; with that cleared, an empty log shows that an empty
    // slot isn't even asked about.
    windows.Clear();
    keeper.Commands().Delete(3);
    EXPECT_TRUE(windows.log.empty());
}

TEST_F(SlotCommandsTest, TheGameFoldersCopyGoesOnlyWhenItIsTheSameSave)
{
    fs::copy_file(FsPath(SlotFile(2)), FsPath(GameSave()));
    // A copied file gets a new write time, so slot 2's is set by hand to make both bytes and stamp
    // match.
    SetLastWriteTime(GameSave(), At(2024, 1, 2, 8, 0));
    windows.answers = {true};
    keeper.Commands().Delete(2);
    EXPECT_FALSE(platform::FileExists(GameSave()));

    // Same minute, other stamp: another save that stays.
    PutGameSave("four", At(2024, 1, 4, 8, 0, 1));
    windows.answers = {true};
    keeper.Commands().Delete(4);
    EXPECT_EQ(ReadFile(GameSave()), "four");
}

// With every slot taken the rescue cannot store the game's save; one with the deleted slot's
// stamp but other bytes is another save, which the delete must not take with it.
TEST_F(SlotCommandsTest, AGameSaveWithTheSlotsStampButOtherBytesStays)
{
    // Together with slots 2 and 4 this fills all eight. Each save's day is its slot number, so
    // only slot 2 shares the game save's stamp.
    for (int slot : {1, 3, 5, 6, 7, 8})
        PutSlot(slot, "slot " + std::to_string(slot), At(2024, 1, slot, 8, 0));
    keeper.Reload();
    PutGameSave("progress of its own", At(2024, 1, 2, 8, 0));
    windows.answers = {true};
    keeper.Commands().Delete(2);
    EXPECT_EQ(ReadFile(GameSave()), "progress of its own");
    EXPECT_FALSE(platform::FileExists(SlotFile(2)));
}

TEST_F(SlotCommandsTest, PasteCopiesTheSaveAndTheTextsOfTheMomentOfCopying)
{
    keeper.Commands().Copy(2);
    keeper.SetName(2, "renamed later");
    keeper.Commands().Paste(4);
    // One copy serves several pastes, over the occupied slot 4 as well as into the empty slot 7,
    // and neither asks first.
    keeper.Commands().Paste(7);

    for (int slot : {4, 7}) {
        EXPECT_EQ(ReadFile(SlotFile(slot)), "two") << slot;
        EXPECT_EQ(platform::LastWriteStamp(SlotFile(slot)), platform::LastWriteStamp(SlotFile(2)));
        EXPECT_EQ(keeper.Row(slot), (SlotRow{"Quil", "2024/01/02 08:00", "at the well"})) << slot;
    }
    EXPECT_TRUE(windows.Messages().empty());
}

TEST_F(SlotCommandsTest, PasteDoesNothingWithoutAUsableCopy)
{
    keeper.Commands().Paste(5);  // nothing copied yet
    keeper.Commands().Copy(2);
    keeper.Commands().Paste(2);  // onto itself
    keeper.Commands().Copy(3);   // an empty slot clears the clipboard
    // Slots count from 1, so 0 means that nothing is copied.
    EXPECT_EQ(CopiedSlotNumber(keeper), 0);
    keeper.Commands().Paste(5);

    keeper.Commands().Copy(2);
    windows.answers = {true};
    keeper.Commands().Delete(2);  // deleting the copied slot clears it too
    keeper.Commands().Paste(5);

    keeper.Commands().Copy(4);
    // Without a Reload, Paste itself has to cope with the missing source.
    fs::remove(FsPath(SlotFile(4)));  // gone behind the program's back
    keeper.Commands().Paste(5);

    // Nothing here empties slot 5, so this one check covers all four pastes into it.
    EXPECT_FALSE(platform::FileExists(SlotFile(5)));
    EXPECT_EQ(keeper.Row(5).name, "（空き）");
}

TEST_F(SlotCommandsTest, APasteThatFailsIsReportedAndTheRowStays)
{
    // A plain file in the folder's place makes it impossible to create the save below it.
    fs::remove_all(FsPath(appDir + "6"));
    WriteFile(appDir + "6", "a file where the slot folder belongs");
    keeper.Commands().Copy(2);
    keeper.Commands().Paste(6);
    // Stops the test here on a wrong count, since the next check reads the first message.
    ASSERT_EQ(windows.Messages().size(), 1u);
    EXPECT_TRUE(windows.Messages()[0].starts_with("error: セーブファイル 2番を 6番に貼り付けられませんでした。"))
        << windows.Messages()[0];
    EXPECT_EQ(keeper.Row(6).name, "（空き）");
}
