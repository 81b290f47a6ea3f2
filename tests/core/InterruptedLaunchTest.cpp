// A start-up that finds the record of a launch that never ended: the game's save goes back
// to the slot it was started from.

#include <filesystem>

#include "SlotsFixture.h"
#include "core/LaunchRecord.h"
#include "core/Messages.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

class InterruptedLaunchTest : public SlotsTest {
protected:
    std::string RecordFile() const { return appDir + "QUILPIK.LAUNCH"; }

    // As the launch leaves things once it has put slot's save (or none) in place.
    void PutInPlaceAndRecord(int slot)
    {
        // With an empty slot nothing is copied, so the record has to describe a game folder
        // without a save. The caller must see to it that none is lying there.
        if (platform::FileExists(SlotFile(slot))) {
            ASSERT_TRUE(platform::CopyFileReplacing(SlotFile(slot), GameSave()));
        }
        const auto placed = DescribeGameSave(slot, GameSave());
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(placed);
        ASSERT_TRUE(WriteLaunchRecord(RecordFile(), *placed));
    }
    // The game saved while nobody watched.
    void GameSaves(std::string_view content) { PutGameSave(content, At(2024, 6, 1, 12, 30)); }
};

// With all eight slots taken a rescue would have no free slot to use, so the save can only get
// home by replacing slot 3's old one.
TEST_F(InterruptedLaunchTest, YesBringsTheSaveBackIntoItsSlotEvenWhenAllAreOccupied)
{
    for (int n = 1; n <= 8; ++n)
        PutSlot(n, "slot " + std::to_string(n), At(2024, 1, 1, 10, n));
    PutInPlaceAndRecord(3);
    GameSaves("progress");
    windows.answers = {true};

    Start();

    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"confirm: " + messages::InterruptedLaunchQuestion(3)});
    EXPECT_EQ(ReadFile(SlotFile(3)), "progress");
    EXPECT_EQ(keeper.Row(3).saveTime, "2024/06/01 12:30");
    EXPECT_FALSE(platform::FileExists(GameSave()));
    EXPECT_FALSE(platform::FileExists(RecordFile()));
    for (int n = 1; n <= 8; ++n) {
        if (n != 3) {
            EXPECT_EQ(ReadFile(SlotFile(n)), "slot " + std::to_string(n));
        }
    }
}

TEST_F(InterruptedLaunchTest, YesAfterANewGameFillsTheEmptySlot)
{
    PutSlot(1, "slot 1", At(2024, 1, 1, 10, 0));
    PutInPlaceAndRecord(3);
    GameSaves("fresh start");
    windows.answers = {true};

    Start();

    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"confirm: " + messages::InterruptedLaunchQuestion(3)});
    EXPECT_EQ(ReadFile(SlotFile(3)), "fresh start");
    // An empty name, not the mark of an empty slot, shows that the row was brought up to date as
    // well as the file.
    EXPECT_EQ(keeper.Row(3).name, "");
    EXPECT_TRUE(keeper.Slots()[3].Occupied());
    EXPECT_FALSE(platform::FileExists(RecordFile()));
}

// Slots 1 and 3 are taken, which makes slot 2 the first free one. The refused save must land
// there, and slot 3 must keep what it had before the launch.
TEST_F(InterruptedLaunchTest, NoLeavesTheSaveToTheRescue)
{
    PutSlot(1, "slot 1", At(2024, 1, 1, 10, 0));
    PutSlot(3, "slot 3", At(2024, 1, 1, 10, 3));
    PutInPlaceAndRecord(3);
    GameSaves("progress");
    windows.answers = {false};

    Start();

    EXPECT_EQ(windows.Messages(), (std::vector<std::string>{"confirm: " + messages::InterruptedLaunchQuestion(3),
                                                            "plain: " + messages::RescuedInto(2)}));
    EXPECT_EQ(ReadFile(SlotFile(3)), "slot 3");
    EXPECT_EQ(ReadFile(SlotFile(2)), "progress");
    EXPECT_FALSE(platform::FileExists(RecordFile()));
}

// The game never saved, or its save already reached the slot when the run ended: the record
// goes without a question and nothing moves.
TEST_F(InterruptedLaunchTest, NothingToBringBackGoesUnasked)
{
    struct Case {
        const char* name;
        // Runs between the writing of the record and the start-up.
        std::function<void()> afterRecord;
    };
    const Case cases[] = {
        {"the save put in place is untouched", [] {}},
        {"the game folder holds no save", [&] { fs::remove(FsPath(GameSave())); }},
        {"the slot holds the game's save already",
         [&] {
             GameSaves("progress");
             ASSERT_TRUE(platform::CopyFileReplacing(GameSave(), SlotFile(3)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutSlot(3, "slot 3", At(2024, 1, 1, 10, 3));
        PutInPlaceAndRecord(3);
        c.afterRecord();
        // Read after the case's own step, so the third case expects "progress" and the other two
        // "slot 3".
        const std::string slot3 = ReadFile(SlotFile(3));
        windows.Clear();

        Start();

        EXPECT_EQ(windows.Messages(), std::vector<std::string>{});
        EXPECT_EQ(ReadFile(SlotFile(3)), slot3);
        EXPECT_FALSE(platform::FileExists(RecordFile()));
        fs::remove(FsPath(GameSave()));
    }
}

// A record that cannot be trusted is removed and the start-up goes on as without one.
TEST_F(InterruptedLaunchTest, ADamagedRecordIsRemovedAndIgnored)
{
    // In turn: no text at all, no line after the slot, slot 9 where the slots end at 8, a save
    // line of four words and one of six, another number in the first line, and a line too many.
    const char* records[] = {
        "",
        "QuilPik launch 1\nslot 3\n",
        "QuilPik launch 1\nslot 9\nnew game\n",
        "QuilPik launch 1\nslot 3\nsave 8 1700000000 0\n",
        "QuilPik launch 1\nslot 3\nsave 8 1700000000 0 12ab extra\n",
        "QuilPik launch 2\nslot 3\nnew game\n",
        "QuilPik launch 1\nslot 3\nnew game\nmore\n",
    };
    for (const char* record : records) {
        SCOPED_TRACE(record);
        PutSlot(1, "slot 1", At(2024, 1, 1, 10, 0));
        GameSaves("progress");
        WriteFile(RecordFile(), record);
        windows.Clear();

        Start();

        // No question comes first: the save is treated like any stray one and goes to the first
        // free slot, 2, as slot 1 is taken.
        EXPECT_EQ(windows.Messages(), std::vector<std::string>{"plain: " + messages::RescuedInto(2)});
        EXPECT_EQ(ReadFile(SlotFile(2)), "progress");
        EXPECT_FALSE(platform::FileExists(RecordFile()));
        // Slot 2 has to be free again, or the next round's save could not be rescued into it.
        fs::remove(FsPath(SlotFile(2)));
    }
}

TEST(LaunchRecordFile, ReadsBackWhatWasWritten)
{
    TempFolder temp;
    const std::string path = temp / "QUILPIK.LAUNCH";
    // The values sit at the edges: the last nanosecond of a second, a hash with its top bit set, a
    // negative time, and a save of 0 bytes, which must stay distinct from a new game.
    const LaunchRecord records[] = {
        {.slot = 3, .newGame = true, .size = 0, .stamp = {}, .hash = 0},
        {.slot = 8, .newGame = false, .size = 2 << 20, .stamp = {1700000000, 999999999}, .hash = 0xfedcba9876543210ull},
        {.slot = 1, .newGame = false, .size = 0, .stamp = {-5, 0}, .hash = 0},
    };
    for (const LaunchRecord& record : records) {
        ASSERT_TRUE(WriteLaunchRecord(path, record));
        EXPECT_EQ(ReadLaunchRecord(path), record);
    }
}

// The record tells the placed save from one the game wrote even when the game kept its size
// and time stamp, in a save larger than the program ever reads whole.
TEST(LaunchRecordFile, TellsAChangedByteEvenInALargeSave)
{
    TempFolder temp;
    const std::string save = temp / "Vardsave.dat";
    std::string bytes(platform::MaxWholeFileBytes + (1 << 20), 'q');
    WriteFile(save, bytes);
    SetLastWriteTime(save, 1700000000, 5);
    const auto placed = DescribeGameSave(2, save);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->size, bytes.size());
    EXPECT_TRUE(StillAsPlaced(*placed, save));

    // One byte just past the middle changes and the length stays the same, so comparing sizes or
    // only the ends of the file would miss it.
    bytes[bytes.size() / 2 + 7] = 'Q';
    WriteFile(save, bytes);
    // Writing the file gave it a new time. Putting the old one back leaves the content as the only
    // difference.
    SetLastWriteTime(save, 1700000000, 5);
    EXPECT_FALSE(StillAsPlaced(*placed, save));
}

// With the stand-in game: the record is there while the game runs and gone after.
class LaunchRecordWhileGameRuns : public SlotsTest {
protected:
    void SetUp() override
    {
        if (!StandInGameBuilt())
            GTEST_SKIP() << "the stand-in game is built with Qt, which this build leaves out";
        InstallStandInGame();
    }
};

TEST_F(LaunchRecordWhileGameRuns, NamesTheSlotAndWhatWasPutInPlace)
{
    PutSlot(3, "chapter two", At(2024, 1, 1, 10, 0));
    Start();
    for (const int slot : {3, 5}) {
        SCOPED_TRACE(slot);
        variables.Set("VARDO_QUIL_SCRIPT", "save=later;quit");
        std::optional<LaunchRecord> recorded;
        std::optional<LaunchRecord> placed;
        // Set anew each round, because it fills that round's own variables. The record must be
        // read in here, as it is gone once Launch() returns.
        windows.whileGameRuns = [&] {
            if (auto read = ReadLaunchRecord(appDir + "QUILPIK.LAUNCH"))
                recorded = *read;
            // Slot 3 is described from its own file, since the game may already have saved over
            // the copy in its folder. Equality then also shows that the copy kept the slot's time
            // stamp.
            placed = slot == 3 ? DescribeGameSave(3, SlotFile(3)) : LaunchRecord{.slot = 5, .newGame = true, .size = 0, .stamp = {}, .hash = 0};
        };

        keeper.Launches().Launch(slot);

        // Two empty optionals compare equal, so without this check a record that was never read
        // could pass.
        ASSERT_TRUE(recorded);
        EXPECT_EQ(recorded, placed);
        EXPECT_FALSE(platform::FileExists(appDir + "QUILPIK.LAUNCH"));
        EXPECT_EQ(ReadFile(SlotFile(slot)), "later");
    }
}

}  // namespace
