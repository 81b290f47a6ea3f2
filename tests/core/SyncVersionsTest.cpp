// The versions that the sync leaves in a slot's history: why and from which machine, protected
// where another machine's save conflicted, in records that read as before for every other reason.

#include <gtest/gtest.h>

#include "core/Messages.h"
#include "core/SlotHistory.h"
#include "platform/Files.h"
#include "support/TempFolder.h"

namespace {

class SyncVersionsTest : public ::testing::Test {
protected:
    std::string Save(const std::string& name, const std::string& bytes)
    {
        WriteFile(temp / name, bytes);
        return temp / name;
    }
    std::string RecordFile() const { return temp / "history/record.txt"; }

    TempFolder temp;
    SlotHistory history{temp / "history"};
};

TEST_F(SyncVersionsTest, KeepsTheReasonAndTheOtherMachinesName)
{
    struct Case {
        LeavingSave leaving;
        std::string text;  // as the history window names the reason
    };
    const Case cases[] = {
        {{LeaveReason::Synced, "\x83\x4e\x83\x43\x83\x8b", "", "Steam Deck"}, "同期"},
        {{LeaveReason::SyncConflict, "", "\x95\x5c", "デスクトップ 2", true}, "同期の競合"},
        {{LeaveReason::Deleted, "name", "comment", "Deck"}, "削除"},
        {{LeaveReason::Pasted, "name", "comment"}, "貼り付け"},
    };
    int n = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(history.Keep(Save("save" + std::to_string(n), "bytes " + std::to_string(n)), c.leaving));
        ++n;
    }
    const auto versions = history.Versions();
    ASSERT_EQ(versions.size(), std::size(cases));
    for (std::size_t at = 0; at < versions.size(); ++at) {
        const Case& c = cases[std::size(cases) - 1 - at];
        const SlotHistory::Version& version = versions[at];
        EXPECT_EQ(version.reason, c.leaving.reason);
        EXPECT_EQ(messages::LeaveReasonText(version.reason), c.text);
        EXPECT_EQ(version.machine, c.leaving.machine);
        EXPECT_EQ(version.name, c.leaving.name);
        EXPECT_EQ(version.comment, c.leaving.comment);
        EXPECT_EQ(version.kept, c.leaving.kept);
    }
}

TEST_F(SyncVersionsTest, AConflictingSaveThatIsTheNewestVersionAlreadyIsProtected)
{
    ASSERT_TRUE(history.Keep(Save("ours", "their save"), {LeaveReason::GameEnded, "", ""}));
    ASSERT_FALSE(history.Versions().at(0).kept);

    const auto kept = history.Keep(Save("theirs", "their save"), {LeaveReason::SyncConflict, "", "", "Deck", true});
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->file.empty());
    const auto versions = history.Versions();
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_TRUE(versions[0].kept);
}

// A record written before the sync came in reads as it did, and the sync's lines carry one
// field more only where they name a machine.
TEST_F(SyncVersionsTest, RecordsOfEveryAgeReadAlike)
{
    WriteFile(temp / "history/00000001-20240101T000000Z.dat", "one");
    WriteFile(temp / "history/00000002-20240102T000000Z.dat", "two");
    WriteFile(temp / "history/00000003-20240103T000000Z.dat", "three");
    WriteFile(RecordFile(), "QuilPik history 1\nnext 4\n"
                            "version 00000001-20240101T000000Z.dat 1704067200 game - 4e616d65 -\n"
                            "version 00000002-20240102T000000Z.dat 1704153600 sync - - - 4465636b\n"
                            "version 00000003-20240103T000000Z.dat 1704240000 sync-conflict kept - - 4465636b 00\n");
    const auto versions = history.Versions();
    ASSERT_EQ(versions.size(), 3u);
    EXPECT_EQ(versions[2].reason, LeaveReason::GameEnded);
    EXPECT_EQ(versions[2].name, "Name");
    EXPECT_EQ(versions[2].machine, "");
    EXPECT_EQ(versions[1].reason, LeaveReason::Synced);
    EXPECT_EQ(versions[1].machine, "Deck");
    // A line with a field too many tells nothing.
    EXPECT_EQ(versions[0].reason, LeaveReason::Unknown);

    ASSERT_TRUE(history.SetKept(versions[2].id, true));
    const std::string record = ReadFile(RecordFile());
    EXPECT_NE(record.find("version 00000001-20240101T000000Z.dat 1704067200 game kept 4e616d65 -\n"), std::string::npos)
        << record;
    EXPECT_NE(record.find("version 00000002-20240102T000000Z.dat 1704153600 sync - - - 4465636b\n"), std::string::npos)
        << record;
}

}  // namespace
