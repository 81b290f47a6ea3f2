// The sync as the program runs it: two program folders, each with its own slots, settings
// file, histories and identity, share one place named in their settings files, and the
// keeper syncs at its occasions, asks before a slot another machine plays, and tells the
// user what happened.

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

// A place that cannot be reached shows one error box with its reason and changes nothing;
// the next occasion tries again, and gets through once the place is back.
TEST_F(SyncRunTest, AFailureIsToldOnceAndTheNextOccasionTriesAgain)
{
    struct Case {
        const char* what;
        // Makes the place, broken, and returns SyncTo; mend brings it back.
        std::function<std::string(SyncRunTest&, std::function<void()>& mend)> broken;
    };
    const std::vector<Case> cases = {
        {"a folder that is not there (a stick unplugged)",
         [](SyncRunTest& t, std::function<void()>& mend) {
             const std::string stick = t.temp / "stick";
             mend = [stick] { fs::create_directories(FsPath(stick)); };
             return stick;
         }},
#ifndef _WIN32
        {"rclone missing from the PATH",
         [](SyncRunTest& t, std::function<void()>& mend) {
             if (!SharedServer().server->Running())
                 return std::string();
             const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
             t.variables.Set("RCLONE_CONFIG", SharedServer().server->Config());
             t.variables.Set("PATH", t.temp / "no-programs");
             mend = [&t, path] { t.variables.Set("PATH", path); };
             return std::string("dav:missing-rclone");
         }},
        {"the server stopped",
         [](SyncRunTest& t, std::function<void()>& mend) {
             auto served = std::make_shared<Served>();
             if (!served->server->Running())
                 return std::string();
             t.variables.Set("RCLONE_CONFIG", served->server->Config());
             served->server->Stop();
             mend = [served] { ASSERT_TRUE(served->server->Start()); };
             return std::string("dav:stopped");
         }},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::function<void()> mend;
        const std::string syncTo = c.broken(*this, mend);
        if (syncTo.empty()) {
            std::cout << "left out: " << c.what << " (rclone's WebDAV server did not start)\n";
            continue;
        }
        place = syncTo;
        auto desk = Machine(std::string("Desk-") + std::to_string(&c - cases.data()));
        for (const auto& [n, save] : {std::pair{1, "one"}, std::pair{2, "two"}}) {
            WriteFile(desk->SlotFile(n), save);
            SetLastWriteTime(desk->SlotFile(n), At(2024, 1, 1, 10, n));
        }
        desk->Start();
        const auto boxes = Boxes(desk->windows);
        ASSERT_EQ(boxes.size(), 1u);
        const std::string head = "error: " + std::string(messages::SyncFailed) + "\n";
        EXPECT_TRUE(boxes[0].starts_with(head)) << boxes[0];
        const std::string reason = boxes[0].substr(std::min(head.size(), boxes[0].size()));
        EXPECT_FALSE(reason.empty());
        EXPECT_TRUE(std::any_of(reason.begin(), reason.end(), [](char b) { return static_cast<unsigned char>(b) >= 0x80; }))
            << "a Japanese reason: " << reason;
        EXPECT_FALSE(desk->keeper.Sync().LastSynced());

        // A place that stays down is not told again at each command; the slots are as the
        // commands left them.
        desk->windows.Clear();
        EXPECT_EQ(desk->keeper.Commands().Copy(1), CommandOutcome::Done);
        EXPECT_EQ(desk->keeper.Commands().Paste(3), CommandOutcome::Done);
        EXPECT_EQ(Boxes(desk->windows), std::vector<std::string>());
        EXPECT_EQ(Saves(desk->appDir),
                  (std::vector<std::string>{"one", "two", "one", "(none)", "(none)", "(none)", "(none)", "(none)"}));
        EXPECT_TRUE(desk->History(1).empty());

        mend();
        desk->windows.answers = {true};
        EXPECT_EQ(desk->keeper.Commands().Delete(2), CommandOutcome::Done);
        EXPECT_EQ(Boxes(desk->windows), std::vector<std::string>{"confirm: セーブファイル 2番を消しますか？"});
        EXPECT_TRUE(desk->keeper.Sync().LastSynced());
        auto deck = Machine(std::string("Deck-") + std::to_string(&c - cases.data()));
        deck->Start();
        EXPECT_EQ(Saves(deck->appDir), Saves(desk->appDir));
        EXPECT_EQ(Boxes(deck->windows), std::vector<std::string>());
    }
}

// Both machines played the same slot: each keeps its own save, the other's goes into the
// slot's history as a protected version, and the user is told once.
TEST_F(SyncRunTest, AConflictKeepsBothSavesAndIsToldOnce)
{
    Syncing(FolderKeeperPlace().make(temp / "place-root", variables, nullptr));
    PutSlot(4, "agreed", At(2024, 1, 1, 10, 0));
    Start();
    auto deck = Machine("Deck");
    deck->Start();
    ASSERT_EQ(deck->Save(4), "agreed");

    WriteFile(deck->SlotFile(4), "played on the deck");
    SetLastWriteTime(deck->SlotFile(4), At(2024, 1, 2, 10, 0));
    deck->keeper.Reload();
    ASSERT_EQ(deck->keeper.Sync().Run(SyncOccasion::Asked).what, SyncOutcome::What::Synced);
    PutSlot(4, "played on the desk", At(2024, 1, 2, 11, 0));
    keeper.Reload();
    windows.Clear();

    const SyncOutcome outcome = keeper.Sync().Run(SyncOccasion::Asked);
    EXPECT_EQ(outcome.what, SyncOutcome::What::Synced);
    EXPECT_TRUE(outcome.report.keptBeside);
    EXPECT_EQ(Save(4), "played on the desk");
    EXPECT_EQ(Boxes(windows),
              std::vector<std::string>{"plain: セーブファイル 4番は「Deck」でも変わっていました。こちらのセーブを残し、"
                                       "「Deck」のセーブは履歴に入れました。"});
    auto versions = History(4);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(ReadFile(versions[0].file), "played on the deck");
    EXPECT_EQ(versions[0].reason, LeaveReason::SyncConflict);
    EXPECT_EQ(versions[0].machine, "Deck");
    EXPECT_TRUE(versions[0].kept);
    windows.Clear();
    EXPECT_EQ(keeper.Sync().Run(SyncOccasion::Asked).what, SyncOutcome::What::Synced);
    EXPECT_EQ(Boxes(windows), std::vector<std::string>());
    EXPECT_EQ(History(4).size(), 1u);

    // The other machine keeps both the same way.
    deck->windows.Clear();
    EXPECT_EQ(deck->keeper.Sync().Run(SyncOccasion::Asked).what, SyncOutcome::What::Synced);
    EXPECT_EQ(deck->Save(4), "played on the deck");
    const auto theirs = deck->History(4);
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(ReadFile(theirs[0].file), "played on the desk");
    EXPECT_EQ(theirs[0].reason, LeaveReason::SyncConflict);
    EXPECT_EQ(theirs[0].machine, "Desk");
    EXPECT_TRUE(theirs[0].kept);
    const auto told = Boxes(deck->windows);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].starts_with("plain: セーブファイル 4番は「Desk」でも")) << told[0];
}

// A machine that stopped while its game ran left its word in its record: the other machine
// asks, with the time, and launches only on Yes.
TEST_F(SyncRunTest, ASlotLeftInUseByAStoppedMachineIsAskedAbout)
{
    if (!StandInGameBuilt())
        GTEST_SKIP() << "the stand-in game is built with Qt, which this build leaves out";
    InstallStandInGame();
    const std::string gameLog = temp / "game.log";
    variables.Set("VARDO_QUIL_LOG", gameLog);
    variables.Set("VARDO_QUIL_SCRIPT", "save=played here;quit");
    Syncing(FolderKeeperPlace().make(temp / "place-root", variables, nullptr));
    PutSlot(5, "five", At(2024, 1, 1, 10, 0));
    Start();
    {
        auto laptop = Machine("Laptop");
        laptop->Start();
        laptop->keeper.Sync().Playing(5);
    }
    // The laptop's newest record: the highest number of its records.
    const std::string laptopsRecord = [&] {
        std::string newest;
        std::string record;
        for (const auto& entry : fs::recursive_directory_iterator(FsPath(temp / "place-root/place"))) {
            const std::string text = entry.path().extension() == ".txt" ? ReadFile(entry.path().string()) : "";
            if (text.find("\nname 4c6170746f70\n") != std::string::npos && entry.path().filename().string() > newest) {
                newest = entry.path().filename().string();
                record = text;
            }
        }
        return record;
    }();
    EXPECT_NE(laptopsRecord.find("\nin-use 5 "), std::string::npos) << laptopsRecord;

    windows.Clear();
    windows.answers = {false};
    keeper.Launches().Launch(5);
    ASSERT_EQ(windows.Messages().size(), 1u);
    EXPECT_TRUE(std::regex_match(windows.Messages()[0],
                                 std::regex("confirm: セーブファイル 5番は「Laptop」で [0-9]{2}:[0-9]{2} "
                                            "から遊ばれています。このまま始めますか？")))
        << windows.Messages()[0];
    EXPECT_FALSE(platform::FileExists(gameLog));
    EXPECT_EQ(Save(5), "five");

    windows.Clear();
    windows.answers = {true};
    keeper.Launches().Launch(5);
    EXPECT_EQ(windows.Messages().size(), 1u);
    EXPECT_EQ(ReadFile(gameLog), "start five\nsaved played here\nquit\n");
    EXPECT_EQ(Save(5), "played here");
}

// Syncthing keeping the program folder itself in step leaves its conflict copies in the slot
// folders: each becomes a protected version of that slot's history, at start-up (with a
// place and without) and at each sync, and leaves the folder.
TEST_F(SyncRunTest, SyncthingsConflictCopiesGoIntoTheHistory)
{
    struct Case {
        const char* what;
        bool withPlace;
        bool atStartUp;
    };
    const Case cases[] = {
        {"at start-up, without a place", false, true},
        {"at start-up, with a place", true, true},
        {"at a sync", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto desk = Machine(std::string("Desk-") + std::to_string(&c - cases));
        WriteSyncSettings(desk->appDir, c.withPlace ? std::string(temp / "place-root/place") : std::string(), "Desk");
        if (c.withPlace)
            FolderKeeperPlace().make(temp / "place-root", variables, nullptr);
        WriteFile(desk->SlotFile(5), "the slot's own");
        SetLastWriteTime(desk->SlotFile(5), At(2024, 1, 1, 10, 0));
        const std::string copy =
            desk->appDir + "5" + platform::PathSeparator + "Vardsave.sync-conflict-20261205-101010-ABCDEFG.dat";
        if (c.atStartUp)
            WriteFile(copy, "the other device's");
        desk->Start();
        if (!c.atStartUp) {
            EXPECT_TRUE(desk->History(5).empty());
            WriteFile(copy, "the other device's");
            desk->windows.Clear();
            EXPECT_EQ(desk->keeper.Sync().Run(SyncOccasion::Asked).what, SyncOutcome::What::Synced);
        }

        EXPECT_FALSE(platform::FileExists(copy));
        EXPECT_EQ(desk->Save(5), "the slot's own");
        const auto versions = desk->History(5);
        ASSERT_EQ(versions.size(), 1u);
        EXPECT_EQ(ReadFile(versions[0].file), "the other device's");
        EXPECT_EQ(versions[0].reason, LeaveReason::SyncConflict);
        EXPECT_EQ(versions[0].machine, "ABCDEFG");
        EXPECT_TRUE(versions[0].kept);
        EXPECT_EQ(versions[0].leftAt, At(2026, 12, 5, 10, 10, 10));
        EXPECT_EQ(Boxes(desk->windows),
                  std::vector<std::string>{"plain: セーブファイル 5番のフォルダにあった同期の競合コピー（ABCDEFG、"
                                           "2026/12/05 10:10）を履歴に入れました。"});
    }
}

// A program folder copied whole, its sync folder with it, is another machine to the others:
// it draws an identity of its own, and what each publishes comes to the other.
TEST_F(SyncRunTest, ACopiedProgramFolderIsAnotherMachine)
{
    Syncing(FolderKeeperPlace().make(temp / "place-root", variables, nullptr));
    PutSlot(1, "one", At(2024, 1, 1, 10, 0));
    Start();
    keeper.Stop();
    const std::string copied = temp / "copied";
    fs::copy(FsPath(temp / "app"), FsPath(copied), fs::copy_options::recursive);
    ASSERT_TRUE(platform::FileExists(copied + "/sync/machine.txt"));
    WriteSyncSettings(copied + platform::PathSeparator, place, "Copy");
    OtherMachine copy(copied);
    copy.Start();
    EXPECT_NE(ReadFile(copied + "/sync/machine.txt"), ReadFile(appDir + "sync/machine.txt"));
    std::vector<std::string> machines;
    for (const auto& entry : fs::directory_iterator(FsPath(place + "/machines")))
        machines.push_back(entry.path().filename().string());
    EXPECT_EQ(machines.size(), 2u);

    WriteFile(copy.SlotFile(2), "made on the copy");
    copy.keeper.Reload();
    ASSERT_EQ(copy.keeper.Sync().Run(SyncOccasion::Asked).what, SyncOutcome::What::Synced);
    SlotKeeper again(windows, windows);
    windows.Clear();
    ASSERT_EQ(again.Start(exePath), SlotKeeper::Started::Yes);
    EXPECT_EQ(Save(2), "made on the copy");
    EXPECT_EQ(Save(1), "one");
    EXPECT_EQ(Boxes(windows), std::vector<std::string>());
}

// A damaged slot is neither read nor changed, and the user is told so.
TEST_F(SyncRunTest, ADamagedSlotIsLeftOutAndSaysSo)
{
    Syncing(FolderKeeperPlace().make(temp / "place-root", variables, nullptr));
    auto deck = Machine("Deck");
    WriteFile(deck->SlotFile(6), "six on the deck");
    deck->Start();
    fs::create_directories(FsPath(appDir));
    WriteFile(appDir + "6", "a file where the slot's folder belongs");
    Start();
    ASSERT_EQ(keeper.Row(6).name, "（破損）");
    EXPECT_EQ(Boxes(windows), std::vector<std::string>{"plain: " + messages::SyncSlotLeftOut(6)});
    EXPECT_EQ(ReadFile(appDir + "6"), "a file where the slot's folder belongs");

    EXPECT_EQ(deck->keeper.Sync().Run(SyncOccasion::Asked).what, SyncOutcome::What::Synced);
    EXPECT_EQ(deck->Save(6), "six on the deck");
    EXPECT_TRUE(deck->History(6).empty());
}

// Without a place the program runs as it always did: no sync folder, no program started.
TEST_F(SyncRunTest, WithoutAPlaceNothingSyncs)
{
    WriteFile(SettingsPath(), "[QuilPik]\r\nSyncTo=\r\n");
    const std::string started = temp / "rclone-started";
#ifndef _WIN32
    fs::create_directories(FsPath(temp / "programs"));
    WriteFile(temp / "programs/rclone", "#!/bin/sh\ntouch '" + started + "'\n");
    fs::permissions(FsPath(temp / "programs/rclone"), fs::perms::owner_all);
    variables.Set("PATH", temp / "programs");
#endif
    PutSlot(1, "one", At(2024, 1, 1, 10, 0));
    Start();
    EXPECT_EQ(keeper.Commands().Copy(1), CommandOutcome::Done);
    EXPECT_EQ(keeper.Commands().Paste(2), CommandOutcome::Done);
    EXPECT_EQ(keeper.Sync().Run(SyncOccasion::SlotsChanged).what, SyncOutcome::What::NoPlace);
    EXPECT_TRUE(keeper.Sync().MayPlay(1));
    keeper.Stop();

    EXPECT_EQ(Boxes(windows), std::vector<std::string>());
    EXPECT_FALSE(fs::exists(FsPath(appDir + "sync")));
    EXPECT_FALSE(platform::FileExists(started));
    EXPECT_FALSE(keeper.Sync().LastSynced());
}

// The place and the machine's name go into the settings file's own section; a place that
// is neither a remote's path nor a full path, or a folder of the program's own, is refused
// and nothing is stored.
TEST_F(SyncRunTest, ThePlaceChosenIsStoredUnlessRefused)
{
    WriteFile(SettingsPath(), "[P1]\r\nName=Quil\r\n");
    Start();
    const std::string stick = temp / "stick";
    EXPECT_EQ(keeper.Sync().Choose({"  " + stick + " ", "Deck"}), CommandOutcome::Done);
    EXPECT_EQ(keeper.Sync().Choice(), (SyncChoice{stick, "Deck"}));
    EXPECT_EQ(keeper.Sync().MachineName(), "Deck");
    std::string stored = ReadFile(SettingsPath());
    EXPECT_NE(stored.find("[QuilPik]\r\nSyncTo=" + stick + "\r\nDeviceName=Deck\r\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("[P1]\r\nName=Quil\r\n"), std::string::npos) << stored;
    EXPECT_EQ(Boxes(windows), std::vector<std::string>());

    struct Refusal {
        std::string place;
        std::string told;
    };
    const Refusal refusals[] = {
        {"relative/folder", std::string("error: ") + messages::NotASyncPlace},
        {WithoutSlash(appDir), std::string("error: ") + messages::PlaceInProgramFolder},
        {appDir + "1", std::string("error: ") + messages::PlaceInProgramFolder},
        {appDir + "history", std::string("error: ") + messages::PlaceInProgramFolder},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.place);
        windows.Clear();
        EXPECT_EQ(keeper.Sync().Choose({refusal.place, "Other"}), CommandOutcome::Refused);
        EXPECT_EQ(Boxes(windows), std::vector<std::string>{refusal.told});
        EXPECT_EQ(ReadFile(SettingsPath()), stored);
        EXPECT_EQ(keeper.Sync().Choice(), (SyncChoice{stick, "Deck"}));
    }

    // None: no sync, and the system's name again.
    EXPECT_EQ(keeper.Sync().Choose({"", ""}), CommandOutcome::Done);
    stored = ReadFile(SettingsPath());
    EXPECT_NE(stored.find("[QuilPik]\r\nSyncTo=\r\nDeviceName=\r\n"), std::string::npos) << stored;
    EXPECT_EQ(keeper.Sync().MachineName(), SyncRun::SystemsMachineName());
    EXPECT_EQ(keeper.Sync().Run(SyncOccasion::Asked).what, SyncOutcome::What::NoPlace);
}

// The run's end syncs too: a name typed last reaches the other machine.
TEST_F(SyncRunTest, TheEndOfTheRunSyncsWhatWasTyped)
{
    Syncing(FolderKeeperPlace().make(temp / "place-root", variables, nullptr));
    PutSlot(1, "one", At(2024, 1, 1, 10, 0));
    Start();
    auto deck = Machine("Deck");
    deck->Start();
    ASSERT_EQ(deck->keeper.Row(1).name, "");

    ASSERT_EQ(keeper.SetName(1, "最後の名前"), TextRefusal::None);
    keeper.Stop();

    EXPECT_EQ(Boxes(windows), std::vector<std::string>());
    EXPECT_EQ(deck->keeper.Sync().Run(SyncOccasion::Asked).what, SyncOutcome::What::Synced);
    EXPECT_EQ(deck->keeper.Row(1).name, "最後の名前");
    EXPECT_EQ(deck->Save(1), "one");
    EXPECT_EQ(Boxes(deck->windows), std::vector<std::string>());
}
