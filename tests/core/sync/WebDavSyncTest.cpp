// The sync through rclone, against rclone's own WebDAV server on 127.0.0.1, reached through
// a webdav remote of a test configuration: every row of the table, the server stopped in the
// middle of a sync, the configuration that rclone is told of, a remote rclone does not know.
// Skipped where rclone is not installed.

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "PlaceCheck.h"
#include "SyncMachine.h"
#include "SyncTableTest.h"
#include "WebDavServer.h"
#include "core/ErrorReason.h"
#include "core/sync/RcloneRemote.h"
#include "core/sync/RemoteLayout.h"
#include "core/sync/SyncPlace.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using What = SlotChange::What;

namespace {

// Stops the server as the sync reaches the step.
class StopAt : public SyncProgress {
public:
    StopAt(WebDavServer& server, SyncStep step) : server_(server), step_(step) {}
    void Reached(SyncStep step) override
    {
        if (step == step_)
            server_.Stop();
    }

private:
    WebDavServer& server_;
    SyncStep step_;
};

class WebDavSyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!served.server->Running())
            GTEST_SKIP() << served.server->Why();
        variables.Set("RCLONE_CONFIG", served.server->Config());
    }
    SyncReport Sync(SyncMachine& machine)
    {
        SyncReport report = machine.Sync(*place);
        EXPECT_FALSE(report.failure) << machine.name << ": " << ErrorReason(*report.failure);
        return report;
    }

    Served served;
    TempFolder temp;
    ScopedVariables variables;
    std::unique_ptr<Remote> place = std::make_unique<RcloneRemote>("dav:quilpik", RcloneSettings{}, temp / "scratch");
    SyncMachine desktop{temp.Path(), "Desktop"};
    SyncMachine deck{temp.Path(), "Deck"};
};

struct StopCase {
    const char* name;
    SyncStep step;
    bool slotsChanged;  // the step comes after the slots took what came
};

void PrintTo(const StopCase& stop, std::ostream* out)
{
    *out << stop.name;
}

class ServerStoppedTest : public WebDavSyncTest, public ::testing::WithParamInterface<StopCase> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(WebDav, SyncTableTest, ::testing::Values(WebDavPlace()),
                         [](const auto& info) { return std::string(info.param.name); });

// The deck has a save of the desktop's to take and one of its own to publish when the
// server goes away: whatever the step, the sync says why, in rclone's words too, every slot
// holds its old save or its new one with the old one in its history, the place holds nothing
// half made, and the next sync goes on from there.
TEST_P(ServerStoppedTest, TheSyncSaysWhyAndTheNextOneGoesOn)
{
    desktop.Put(1, "forty hours", "Quil", "", 1700000000);
    Sync(desktop);
    Sync(deck);
    deck.Put(2, "the deck's own", "", "", 1700000100);
    desktop.Put(1, "forty-one hours", "Quil", "", 1700000200);
    Sync(desktop);
    const std::string memory = ReadFile(deck.syncFolder + platform::PathSeparator + "agreement.txt");
    const auto before = ReadListing(*place->List());

    StopAt stop(*served.server, GetParam().step);
    const SyncReport stopped = deck.Sync(*place, &stop);

    ASSERT_TRUE(stopped.failure);
    EXPECT_FALSE(stopped.failure->detail.empty()) << ErrorReason(*stopped.failure);
    EXPECT_EQ(stopped.failure->path.substr(0, 4), "dav:") << stopped.failure->path;
    EXPECT_EQ(ReadFile(deck.syncFolder + platform::PathSeparator + "agreement.txt"), memory);
    EXPECT_EQ(deck.Save(2), "the deck's own");
    if (GetParam().slotsChanged) {
        EXPECT_EQ(deck.Save(1), "forty-one hours");
        EXPECT_EQ(deck.VersionContents(1), (std::vector<std::string>{"forty hours"}));
    } else {
        EXPECT_EQ(deck.Save(1), "forty hours");
        EXPECT_TRUE(deck.History(1).empty());
    }

    // The saves it uploaded before it stopped wait for their record.
    ASSERT_TRUE(served.server->Start()) << served.server->Why();
    const auto after = ReadListing(*place->List());
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [machine, files] : before)
        EXPECT_EQ(after.at(machine).records, files.records) << machine;
    EXPECT_TRUE(PlaceIsConsistent(*place, temp / "check-stopped", false));
    Sync(deck);
    EXPECT_EQ(Sync(desktop).changes, (std::vector<SlotChange>{{2, What::Took, "Deck"}}));
    EXPECT_EQ(AllSaves(deck), AllSaves(desktop));
    EXPECT_EQ(deck.VersionContents(1), (std::vector<std::string>{"forty hours"}));
    EXPECT_TRUE(PlaceIsConsistent(*place, temp / "check"));
}

INSTANTIATE_TEST_SUITE_P(Steps, ServerStoppedTest,
                         ::testing::Values(StopCase{"Listing", SyncStep::Listing, false},
                                           StopCase{"ReadingRecords", SyncStep::ReadingRecords, false},
                                           StopCase{"FetchingSaves", SyncStep::FetchingSaves, false},
                                           StopCase{"UploadingSaves", SyncStep::UploadingSaves, true},
                                           StopCase{"Publishing", SyncStep::Publishing, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// rclone finds its configuration through RCLONE_CONFIG, or the program names the file when it
// is told one; the remote's name must be one that configuration holds.
TEST_F(WebDavSyncTest, TheConfigurationIsRclonesOwn)
{
    const std::string empty = temp / "empty.conf";
    WriteFile(empty, "");
    variables.Set("RCLONE_CONFIG", empty);
    const auto unknown = OpenPlace("dav:quilpik", {}, temp / "scratch");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error().code, platform::ErrorCode::NotFound);
    EXPECT_EQ(unknown.error().path, "dav:");

    RcloneSettings told;
    told.config = served.server->Config();
    auto opened = OpenPlace("dav:quilpik", told, temp / "scratch");
    ASSERT_TRUE(opened) << ErrorReason(opened.error());
    desktop.Put(1, "forty hours", "", "", 1700000000);
    EXPECT_FALSE(desktop.Sync(**opened).failure);

    variables.Set("RCLONE_CONFIG", served.server->Config());
    auto fromTheEnvironment = OpenPlace("dav:quilpik", {}, temp / "scratch");
    ASSERT_TRUE(fromTheEnvironment);
    EXPECT_FALSE(deck.Sync(**fromTheEnvironment).failure);
    EXPECT_EQ(deck.Save(1), "forty hours");
    EXPECT_TRUE(RcloneRemotes({}).value_or(std::vector<std::string>{}) == std::vector<std::string>{"dav"});
}

// The remote path, spaces and all, is one argument to rclone.
TEST_F(WebDavSyncTest, ARemotePathWithSpacesAndQuotesIsOnePath)
{
    RcloneRemote odd("dav:Quil Pik's \"saves\" $(x)", {}, temp / "scratch");
    desktop.Put(1, "forty hours", "", "", 1700000000);
    EXPECT_FALSE(desktop.Sync(odd).failure);
    EXPECT_FALSE(deck.Sync(odd).failure);
    EXPECT_EQ(deck.Save(1), "forty hours");
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(FsPath(served.folder / "served")))
        folders.push_back(entry.path().filename().string());
    EXPECT_EQ(folders, (std::vector<std::string>{"Quil Pik's \"saves\" $(x)"}));
}
