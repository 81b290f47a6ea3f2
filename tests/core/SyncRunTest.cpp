// The sync as the program runs it: two program folders, each with its own slots, settings
// file, histories and identity, share one place named in their settings files, and the
// keeper syncs at its occasions, asks before a slot another machine plays, and tells the
// user what happened.

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>

#include "SlotsFixture.h"
#include "core/Messages.h"
#include "core/SlotHistory.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/Within.h"

#ifndef _WIN32
#include "sync/WebDavServer.h"
#endif

namespace fs = std::filesystem;

namespace {

// A kind of place as the settings file names it. make returns the value of SyncTo= for a
// fresh place under the folder, and sets what the place needs; empty, with the reason in
// *skip, where this system cannot give one.
struct KeeperPlace {
    const char* name;
    std::function<std::string(const std::string& root, ScopedVariables& variables, std::string* skip)> make;
};

void PrintTo(const KeeperPlace& place, std::ostream* out)
{
    *out << place.name;
}

// A plain folder, with no rclone on the PATH.
KeeperPlace FolderKeeperPlace()
{
    return {"Folder", [](const std::string& root, ScopedVariables& variables, std::string*) {
                fs::create_directories(FsPath(root + platform::PathSeparator + "place"));
                fs::create_directories(FsPath(root + platform::PathSeparator + "no-programs"));
                variables.Set("PATH", root + platform::PathSeparator + "no-programs");
                return root + platform::PathSeparator + "place";
            }};
}

#ifndef _WIN32
// rclone's WebDAV server, one for the test process, each test on a remote path of its own.
Served& SharedServer()
{
    static Served served;
    return served;
}

KeeperPlace WebDavKeeperPlace()
{
    return {"WebDav", [](const std::string& root, ScopedVariables& variables, std::string* skip) {
                if (!SharedServer().server->Running()) {
                    *skip = SharedServer().server->Why();
                    return std::string();
                }
                variables.Set("RCLONE_CONFIG", SharedServer().server->Config());
                return "dav:" + platform::NameOf(root);
            }};
}
#endif

// The settings file of a program folder that syncs with the place under the machine's name.
void WriteSyncSettings(const std::string& appDir, const std::string& place, const std::string& machine)
{
    WriteFile(appDir + "QUILPIK.INI", "[QuilPik]\r\nSyncTo=" + place + "\r\nDeviceName=" + machine + "\r\n");
}

std::string ContentOr(const std::string& file)
{
    return platform::FileExists(file) ? ReadFile(file) : "(none)";
}

}  // namespace

// Another machine: a program folder of its own beside the test's, with the same game, and a
// keeper with windows of its own.
class OtherMachine {
public:
    explicit OtherMachine(const std::string& folder)
        : appDir(folder + platform::PathSeparator), exePath(appDir + "QUILPIK")
    {
        fs::create_directories(FsPath(folder));
    }
    std::string SlotFile(int n) const { return appDir + std::to_string(n) + platform::PathSeparator + "Vardsave.dat"; }
    std::string Save(int n) const { return ContentOr(SlotFile(n)); }
    std::vector<SlotHistory::Version> History(int n) const
    {
        return SlotHistory(keeper.Where().HistoryFolder(n)).Versions();
    }
    void Start() { ASSERT_EQ(keeper.Start(exePath), SlotKeeper::Started::Yes); }

    std::string appDir;
    std::string exePath;
    ScriptedWindows windows;
    SlotKeeper keeper{windows, windows};
};

class SyncRunTest : public SlotsTest {
protected:
    // This machine is "Desk"; others are made with their names.
    void Syncing(const std::string& place)
    {
        this->place = place;
        WriteSyncSettings(appDir, place, "Desk");
    }
    std::unique_ptr<OtherMachine> Machine(const std::string& name)
    {
        auto machine = std::make_unique<OtherMachine>(temp / ("machine-" + name));
        WriteSyncSettings(machine->appDir, place, name);
        return machine;
    }
    std::string Save(int n) const { return ContentOr(SlotFile(n)); }
    std::vector<SlotHistory::Version> History(int n) const
    {
        return SlotHistory(keeper.Where().HistoryFolder(n)).Versions();
    }
    std::vector<std::string> Saves(const std::string& folder) const
    {
        std::vector<std::string> saves;
        for (int n = 1; n <= 8; ++n)
            saves.push_back(ContentOr(folder + std::to_string(n) + platform::PathSeparator + "Vardsave.dat"));
        return saves;
    }
    // Every message box, and nothing else, that the windows were asked for.
    static std::vector<std::string> Boxes(const ScriptedWindows& windows) { return windows.Messages(); }

    std::string place;
};

// The occasions, over each kind of place.
class SyncOccasionsTest : public SyncRunTest, public ::testing::WithParamInterface<KeeperPlace> {
protected:
    void SetUp() override
    {
        std::string skip;
        const std::string made = GetParam().make(temp / "place-root", variables, &skip);
        if (made.empty())
            GTEST_SKIP() << skip;
        Syncing(made);
    }
};

// At start-up the rescue comes first: the save it rescued reaches the other machine, and the
// start-up takes what the other machine published.
TEST_P(SyncOccasionsTest, TheStartUpSyncsAfterTheRescue)
{
    auto deck = Machine("Deck");
    WriteFile(deck->SlotFile(2), "deck's two");
    SetLastWriteTime(deck->SlotFile(2), At(2024, 3, 1, 12, 0));
    deck->Start();
    ASSERT_EQ(Boxes(deck->windows), std::vector<std::string>());

    PutGameSave("left in the game folder", At(2024, 3, 2, 8, 0));
    Start();

    EXPECT_EQ(Save(1), "left in the game folder");
    EXPECT_EQ(Save(2), "deck's two");
    EXPECT_EQ(keeper.Row(2).saveTime, "2024/03/01 12:00");
    EXPECT_EQ(Boxes(windows), std::vector<std::string>{"plain: 最新ファイルを 1番に保存しました。"});
    EXPECT_TRUE(keeper.Sync().LastSynced());

    EXPECT_EQ(deck->keeper.Sync().Run(SyncOccasion::Asked).what, SyncOutcome::What::Synced);
    EXPECT_EQ(deck->Save(1), "left in the game folder");
    EXPECT_EQ(Saves(deck->appDir), Saves(appDir));
}

// Each command that changes a slot syncs when it is done: the other machine's next sync
// finds the change, and what its slot gave up is in its history.
TEST_P(SyncOccasionsTest, EveryCommandThatChangesASlotSyncs)
{
    struct Case {
        const char* what;
        std::function<void(OtherMachine&)> act;
        int slot;
        std::string theirs;  // the other machine's save in the slot afterwards
        std::optional<LeaveReason> reason;  // why its save left it, where one did
    };
    const std::string set = temp / "set";
    const Case cases[] = {
        {"delete",
         [](OtherMachine& desk) {
             desk.windows.answers = {true};
             EXPECT_EQ(desk.keeper.Commands().Delete(1), CommandOutcome::Done);
         },
         1, "(none)", LeaveReason::Deleted},
        {"paste",
         [](OtherMachine& desk) {
             EXPECT_EQ(desk.keeper.Commands().Copy(2), CommandOutcome::Done);
             EXPECT_EQ(desk.keeper.Commands().Paste(1), CommandOutcome::Done);
         },
         1, "two", LeaveReason::Synced},
        {"import",
         [set](OtherMachine& desk) {
             WriteFile(set + "/QUILPIK.INI", "[P1]\r\nName=imported\r\n");
             for (int n = 1; n <= 8; ++n)
                 fs::create_directories(FsPath(set + "/" + std::to_string(n)));
             WriteFile(set + "/1/Vardsave.dat", "from the set");
             WriteFile(set + "/2/Vardsave.dat", "two");
             desk.windows.answers = {true, true, true, true};
             EXPECT_EQ(desk.keeper.Sets().Import(set), CommandOutcome::Done);
         },
         1, "from the set", LeaveReason::Synced},
        {"restore",
         [](OtherMachine& desk) {
             desk.windows.answers = {true};
             ASSERT_EQ(desk.keeper.Commands().Delete(2), CommandOutcome::Done);
             const auto versions = desk.History(2);
             ASSERT_FALSE(versions.empty());
             desk.windows.answers = {true};
             EXPECT_EQ(desk.keeper.History().Restore(2, versions.front().id), CommandOutcome::Done);
         },
         2, "two", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string skip;
        Syncing(GetParam().make(temp / (std::string("root-") + c.what), variables, &skip));
        auto desk = Machine(std::string("Desk-") + c.what);
        WriteSyncSettings(desk->appDir, place, "Desk");
        for (const auto& [n, save] : {std::pair{1, "one"}, std::pair{2, "two"}}) {
            WriteFile(desk->SlotFile(n), save);
            SetLastWriteTime(desk->SlotFile(n), At(2024, 1, 1, 10, n));
        }
        desk->Start();
        auto deck = Machine(std::string("Deck-") + c.what);
        deck->Start();
        ASSERT_EQ(deck->Save(1), "one");
        const auto before = deck->History(c.slot).size();

        c.act(*desk);
        for (const std::string& box : Boxes(desk->windows))
            EXPECT_TRUE(box.starts_with("confirm: ") || box == "information: セーブファイルセットを取り込みました。") << box;

        const SyncOutcome synced = deck->keeper.Sync().Run(SyncOccasion::Asked);
        EXPECT_EQ(synced.what, SyncOutcome::What::Synced);
        EXPECT_EQ(deck->Save(c.slot), c.theirs);
        EXPECT_EQ(Saves(deck->appDir), Saves(desk->appDir));
        EXPECT_EQ(deck->keeper.Row(c.slot), desk->keeper.Row(c.slot));
        if (c.reason) {
            const auto versions = deck->History(c.slot);
            ASSERT_EQ(versions.size(), before + 1);
            EXPECT_EQ(versions.front().reason, *c.reason);
            EXPECT_EQ(versions.front().machine, "Desk");
        }
        EXPECT_EQ(Boxes(deck->windows), std::vector<std::string>());
    }
}

// The game's way back syncs, and while the game runs nothing syncs: this machine's record
// says which slot is played, and the other machine asks before it starts that slot.
TEST_P(SyncOccasionsTest, TheWayBackSyncsAndWhileTheGameRunsTheOthersAreTold)
{
    if (!StandInGameBuilt())
        GTEST_SKIP() << "the stand-in game is built with Qt, which this build leaves out";
    InstallStandInGame();
    variables.Set("VARDO_QUIL_LOG", temp / "game.log");
    PutSlot(3, "before the game", At(2024, 1, 1, 10, 0));
    Start();
    auto deck = Machine("Deck");
    deck->Start();
    ASSERT_EQ(deck->Save(3), "before the game");

    variables.Set("VARDO_QUIL_SCRIPT", "save=after the game;quit");
    std::optional<SyncOutcome::What> whileRunning;
    std::vector<std::string> asked;
    bool mayPlay = true;
    bool mayPlayAnother = false;
    windows.whileGameRuns = [&] {
        whileRunning = keeper.Sync().Run(SyncOccasion::Asked).what;
        deck->windows.answers = {false};
        mayPlay = deck->keeper.Sync().MayPlay(3);
        mayPlayAnother = deck->keeper.Sync().MayPlay(4);
        asked = Boxes(deck->windows);
    };
    const auto started = std::time(nullptr);
    keeper.Launches().Launch(3);

    ASSERT_EQ(ReadFile(temp / "game.log"), "start before the game\nsaved after the game\nquit\n");
    EXPECT_EQ(whileRunning, SyncOutcome::What::NotNow);
    EXPECT_FALSE(mayPlay);
    EXPECT_TRUE(mayPlayAnother);
    ASSERT_EQ(asked.size(), 1u);
    // The time is this machine's clock as the save times show it (the tests' zone is UTC).
    std::vector<std::string> times;
    for (const std::time_t at : {started, started + 60}) {
        char text[8];
        std::strftime(text, sizeof text, "%H:%M", std::gmtime(&at));
        times.push_back(text);
    }
    EXPECT_TRUE(asked[0] == "confirm: " + messages::PlayedElsewhereQuestion(3, "Desk", times[0]) ||
                asked[0] == "confirm: " + messages::PlayedElsewhereQuestion(3, "Desk", times[1]))
        << asked[0];
    EXPECT_EQ(asked[0].substr(0, asked[0].find("で ")), "confirm: セーブファイル 3番は「Desk」");
    EXPECT_EQ(Boxes(windows), std::vector<std::string>());

    // The way back synced: the other machine takes the game's save and asks nothing more.
    EXPECT_EQ(deck->keeper.Sync().Run(SyncOccasion::Asked).what, SyncOutcome::What::Synced);
    EXPECT_EQ(deck->Save(3), "after the game");
    ASSERT_EQ(deck->History(3).size(), 1u);
    EXPECT_EQ(deck->History(3)[0].reason, LeaveReason::Synced);
    deck->windows.Clear();
    EXPECT_TRUE(deck->keeper.Sync().MayPlay(3));
    EXPECT_EQ(Boxes(deck->windows), std::vector<std::string>());
}

// A set that is copied keeps the sync out until it is done.
TEST_P(SyncOccasionsTest, NothingSyncsWhileASetIsCopied)
{
    PutSlot(1, "one", At(2024, 1, 1, 10, 0));
    Start();
    std::vector<SyncOutcome::What> during;
    windows.onDispatch = [&] {
        if (keeper.Busy() && during.size() < 3)
            during.push_back(keeper.Sync().Run(SyncOccasion::Asked).what);
    };
    fs::create_directories(FsPath(temp / "export"));
    EXPECT_EQ(keeper.Sets().Export(temp / "export"), CommandOutcome::Done);
    ASSERT_FALSE(during.empty());
    for (const SyncOutcome::What what : during)
        EXPECT_EQ(what, SyncOutcome::What::NotNow);
}

std::vector<KeeperPlace> KeeperPlaces()
{
#ifdef _WIN32
    return {FolderKeeperPlace()};
#else
    return {FolderKeeperPlace(), WebDavKeeperPlace()};
#endif
}

INSTANTIATE_TEST_SUITE_P(Places, SyncOccasionsTest, ::testing::ValuesIn(KeeperPlaces()),
                         [](const auto& info) { return std::string(info.param.name); });
