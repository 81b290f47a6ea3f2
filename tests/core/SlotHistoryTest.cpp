// Every save that leaves a slot stays in that slot's history, with the slot's texts of that
// moment and why it left, and comes back from there.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "SlotsFixture.h"
#include "core/LaunchRecord.h"
#include "core/Messages.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

class SlotHistoryTest : public SlotsTest {
protected:
    void SetUp() override
    {
        PutSlot(2, "forty hours", At(2024, 1, 2, 8, 0));
        PutSlot(4, "four", At(2024, 1, 4, 8, 0));
        WriteFile(SettingsPath(), "[P2]\r\nName=Quil\r\nComment=at the well\r\n[P4]\r\nName=Four\r\n");
        Start();
        windows.Clear();
    }

    std::string HistoryFolder(int n) const { return appDir + NativePath("history/" + std::to_string(n)); }
    std::string VersionFile(int n, const std::string& id) const { return HistoryFolder(n) + NativePath("/" + id); }
    // The bytes of slot n's versions, newest first.
    std::vector<std::string> Versions(int n)
    {
        std::vector<std::string> contents;
        for (const SlotVersion& version : keeper.History().Versions(n))
            contents.push_back(ReadFile(VersionFile(n, version.id)));
        return contents;
    }
    void PlayerWill(const std::string& script) { variables.Set("VARDO_QUIL_SCRIPT", script); }
    void NeedsTheGame()
    {
        if (!StandInGameBuilt())
            GTEST_SKIP() << "the stand-in game is built with Qt, which this build leaves out";
        InstallStandInGame();
    }
    // A set folder with the given saves (slot, bytes) and a settings file.
    std::string SetWith(const std::vector<std::pair<int, std::string>>& saves, const std::string& settings)
    {
        const std::string set = temp / "set";
        for (const auto& [slot, bytes] : saves)
            WriteFile(set + "/" + std::to_string(slot) + "/Vardsave.dat", bytes);
        WriteFile(set + "/QUILPIK.INI", settings);
        return set;
    }
};

TEST_F(SlotHistoryTest, EachWayOfLeavingMakesAVersionWithTheSlotsTextsAndTheSaveAsItWas)
{
    struct Case {
        const char* name;
        std::function<void()> run;
        LeaveReason reason;
        std::string bytes, saveTime, name_, comment;
        std::vector<std::string> slot4 = {};  // the versions slot 4 has afterwards
    };
    const Case cases[] = {
        {"paste",
         [&] {
             keeper.Commands().Copy(4);
             keeper.Commands().Paste(2);
         },
         LeaveReason::Pasted, "forty hours", "2024/01/02 08:00", "Quil", "at the well"},
        {"import",
         [&] {
             windows.answers = {true};
             keeper.Sets().Import(SetWith({{2, "set two"}}, "[P2]\r\nName=Theirs\r\n"));
             EXPECT_EQ(keeper.Row(2).name, "Theirs");
         },
         LeaveReason::Imported, "forty hours", "2024/01/02 08:00", "Quil", "at the well", {"four"}},
        {"delete",
         [&] {
             windows.answers = {true};
             keeper.Commands().Delete(2);
         },
         LeaveReason::Deleted, "forty hours", "2024/01/02 08:00", "Quil", "at the well"},
        {"restore",
         [&] {
             keeper.Commands().Copy(4);
             keeper.Commands().Paste(2);
             windows.answers = {true};
             ASSERT_EQ(keeper.History().Restore(2, keeper.History().Versions(2).at(0).id), CommandOutcome::Done);
             EXPECT_EQ(ReadFile(SlotFile(2)), "forty hours");
             EXPECT_EQ(keeper.Row(2), (SlotRow{"Quil", "2024/01/02 08:00", "at the well"}));
         },
         LeaveReason::Restored, "four", "2024/01/04 08:00", "Four", ""},
        {"the game's save brought back at the next start",
         [&] {
             // The run ended while the game ran; the game saved since.
             fs::copy_file(FsPath(SlotFile(2)), FsPath(GameSave()));
             const auto placed = DescribeGameSave(2, GameSave());
             ASSERT_TRUE(placed && WriteLaunchRecord(appDir + "QUILPIK.LAUNCH", *placed));
             WriteFile(GameSave(), "forty-one hours");
             SlotKeeper restarted{windows, windows};
             windows.answers = {true};
             ASSERT_EQ(restarted.Start(exePath), SlotKeeper::Started::Yes);
             EXPECT_EQ(windows.Messages().at(0), "confirm: " + messages::InterruptedLaunchQuestion(2));
             EXPECT_EQ(ReadFile(SlotFile(2)), "forty-one hours");
         },
         LeaveReason::GameEnded, "forty hours", "2024/01/02 08:00", "Quil", "at the well"},
        {"the game's save came back",
         [&] {
             NeedsTheGame();
             if (IsSkipped())
                 return;
             PlayerWill("save=forty-one hours;quit");
             keeper.Launches().Launch(2);
             EXPECT_EQ(ReadFile(SlotFile(2)), "forty-one hours");
         },
         LeaveReason::GameEnded, "forty hours", "2024/01/02 08:00", "Quil", "at the well"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(FsPath(temp / "app"));
        fs::remove_all(FsPath(temp / "set"));
        SetUp();
        const auto stamp = platform::LastWriteStamp(c.bytes == "four" ? SlotFile(4) : SlotFile(2));

        c.run();
        if (IsSkipped())
            return;

        const std::vector<SlotVersion> history = keeper.History().Versions(2);
        ASSERT_EQ(history.size(), 1u);
        const SlotVersion& version = history[0];
        EXPECT_EQ(version.reason, c.reason);
        EXPECT_EQ(version.name, c.name_);
        EXPECT_EQ(version.comment, c.comment);
        EXPECT_EQ(version.saveTime, c.saveTime);
        EXPECT_EQ(version.size, c.bytes.size());
        EXPECT_FALSE(version.kept);
        EXPECT_FALSE(version.leftAt.empty());
        EXPECT_EQ(ReadFile(VersionFile(2, version.id)), c.bytes);
        EXPECT_EQ(platform::LastWriteStamp(VersionFile(2, version.id)), stamp);
        for (const std::string& box : windows.Messages())
            EXPECT_FALSE(box.starts_with("error: ")) << box;
        // The history is never part of a set, and each slot has its own.
        EXPECT_FALSE(fs::exists(FsPath(temp / "set/history")));
        EXPECT_EQ(Versions(4), c.slot4);
    }
}

TEST_F(SlotHistoryTest, ASaveThatIsTheNewestVersionAlreadyOrCameBackUnchangedMakesNone)
{
    // Deleted, pasted back with the same bytes from another slot, deleted again.
    PutSlot(3, "forty hours", At(2024, 1, 2, 8, 0));
    keeper.Reload();
    windows.answers = {true, true};
    keeper.Commands().Delete(2);
    keeper.Commands().Copy(3);
    keeper.Commands().Paste(2);
    keeper.Commands().Delete(2);
    EXPECT_EQ(Versions(2), std::vector<std::string>{"forty hours"});

    // A game the player quit without saving gives the slot's own save back.
    NeedsTheGame();
    if (IsSkipped())
        return;
    PlayerWill("quit");
    keeper.Launches().Launch(4);
    EXPECT_EQ(ReadFile(SlotFile(4)), "four");
    EXPECT_TRUE(keeper.History().Versions(4).empty());
}

TEST_F(SlotHistoryTest, TheOldestUnprotectedVersionsGoToTheTrashBeyondTheLimits)
{
    struct Case {
        const char* name;
        std::string ownSection;
        std::vector<std::string> saves;  // what slot 2 holds before each paste, in turn
        int protectAfter;                // the version protected once this many are made; 0 for none
        std::vector<std::string> kept;   // newest first
    };
    const Case cases[] = {
        {"by count", "HistoryVersions=3", {"save 1", "save 2", "save 3", "save 4", "save 5"}, 0,
         {"save 5", "save 4", "save 3"}},
        {"by size", "HistoryBytes=10", {"aaaa", "bbbb", "cccc", "dddd"}, 0, {"dddd", "cccc"}},
        {"protected", "HistoryVersions=2", {"save 1", "save 2", "save 3", "save 4"}, 1, {"save 4", "save 1"}},
        {"the newest stays whatever its size", "HistoryBytes=3", {"aaaa", "bbbb"}, 0, {"bbbb"}},
        {"an invalid limit is the default", "HistoryVersions=many\r\nHistoryBytes=-1",
         {"save 1", "save 2", "save 3"}, 0, {"save 3", "save 2", "save 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(FsPath(temp / "app"));
        SetUp();
        WriteFile(SettingsPath(), "[QuilPik]\r\n" + c.ownSection + "\r\n");
        for (std::size_t made = 0; made < c.saves.size(); ++made) {
            PutSlot(2, c.saves[made], At(2024, 2, 1, 8, static_cast<int>(made)));
            keeper.Reload();
            keeper.Commands().Copy(4);
            keeper.Commands().Paste(2);
            if (c.protectAfter == static_cast<int>(made) + 1) {
                ASSERT_EQ(keeper.History().SetKept(2, keeper.History().Versions(2).at(0).id, true), CommandOutcome::Done);
            }
        }
        EXPECT_EQ(Versions(2), c.kept);
        EXPECT_EQ(keeper.History().Versions(2).back().kept, c.protectAfter != 0);
#ifndef _WIN32
        // What went is in the trash, named as it was in the history.
        for (const std::string& save : c.saves) {
            if (std::find(c.kept.begin(), c.kept.end(), save) != c.kept.end())
                continue;
            bool trashed = false;
            for (const auto& info : fs::directory_iterator(FsPath(HomeTrash() + "/info"))) {
                const std::string text = ReadFile(info.path().string());
                const std::string file = HomeTrash() + "/files/" + info.path().stem().string();
                trashed = trashed || (text.find("Path=" + HistoryFolder(2) + "/") != std::string::npos &&
                                      ReadFile(file) == save);
            }
            EXPECT_TRUE(trashed) << save;
        }
#endif
        EXPECT_TRUE(windows.Messages().empty());
    }
}

TEST_F(SlotHistoryTest, AnImportIsUndoneSlotBySlot)
{
    PutSlot(3, "three", At(2024, 1, 3, 8, 0));
    WriteFile(SettingsPath(), "[P2]\r\nName=Quil\r\nComment=at the well\r\n[P3]\r\nName=Three\r\n"
                              "[P4]\r\nName=Four\r\n[QuilPik]\r\nHistoryVersions=5\r\nWinePrefix=/home/mai/.wine\r\n");
    keeper.Reload();
    windows.answers = {true};
    keeper.Sets().Import(SetWith({{2, "set two"}, {4, "set four"}}, "[P2]\r\nName=Theirs\r\n"));
    ASSERT_EQ(windows.Messages().back(), "information: " + std::string(messages::Imported));
    EXPECT_FALSE(keeper.Slots()[3].Occupied());
    // The user's own section outlives the set's settings file.
    EXPECT_NE(ReadFile(SettingsPath()).find("[QuilPik]\r\nHistoryVersions=5\r\n"), std::string::npos);
    EXPECT_NE(ReadFile(SettingsPath()).find("WinePrefix=/home/mai/.wine\r\n"), std::string::npos);

    for (const int slot : {2, 3, 4}) {
        SCOPED_TRACE(slot);
        const std::vector<SlotVersion> history = keeper.History().Versions(slot);
        ASSERT_EQ(history.size(), 1u);
        EXPECT_EQ(history[0].reason, LeaveReason::Imported);
        windows.answers = {true};
        ASSERT_EQ(keeper.History().Restore(slot, history[0].id), CommandOutcome::Done);
    }
    EXPECT_EQ(ReadFile(SlotFile(2)), "forty hours");
    EXPECT_EQ(ReadFile(SlotFile(3)), "three");
    EXPECT_EQ(ReadFile(SlotFile(4)), "four");
    EXPECT_EQ(keeper.Row(2), (SlotRow{"Quil", "2024/01/02 08:00", "at the well"}));
    EXPECT_EQ(keeper.Row(3), (SlotRow{"Three", "2024/01/03 08:00", ""}));
    // The set's saves are versions now, and slot 3, empty in the set, has none.
    EXPECT_EQ(Versions(2), std::vector<std::string>{"set two"});
    EXPECT_EQ(Versions(3), std::vector<std::string>{});
    EXPECT_EQ(Versions(4), std::vector<std::string>{"set four"});
    // The names restored are stored.
    EXPECT_NE(ReadFile(SettingsPath()).find("[P2]\r\nName=Quil\r\nComment=at the well\r\n"), std::string::npos);
}

TEST_F(SlotHistoryTest, ADeleteIsUndoneOnTheEmptySlot)
{
    windows.answers = {true};
    keeper.Commands().Delete(2);
    EXPECT_EQ(keeper.Row(2).name, EmptyMark);
    EXPECT_TRUE(keeper.History().CanRestore(2));
    const std::vector<SlotVersion> history = keeper.History().Versions(2);
    ASSERT_EQ(history.size(), 1u);
    const std::string question = "confirm: " + messages::RestoreQuestion(2, "2024/01/02 08:00");
    EXPECT_EQ(question, "confirm: セーブファイル 2番を 2024/01/02 08:00 の版に戻しますか？");

    windows.Clear();
    windows.answers = {false};
    EXPECT_NE(keeper.History().Restore(2, history[0].id), CommandOutcome::Done);
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{question});
    EXPECT_FALSE(keeper.Slots()[2].Occupied());

    windows.Clear();
    windows.answers = {true};
    EXPECT_EQ(keeper.History().Restore(2, history[0].id), CommandOutcome::Done);
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{question});
    EXPECT_EQ(windows.log.back(), "slots changed");
    EXPECT_EQ(ReadFile(SlotFile(2)), "forty hours");
    EXPECT_EQ(platform::LastWriteStamp(SlotFile(2)), (platform::FileStamp{At(2024, 1, 2, 8, 0), 0}));
    EXPECT_EQ(keeper.Row(2), (SlotRow{"Quil", "2024/01/02 08:00", "at the well"}));
    EXPECT_TRUE(keeper.Slots().AnyOccupied());
    EXPECT_TRUE(keeper.History().Versions(2).empty());
    EXPECT_NE(keeper.History().Restore(2, history[0].id), CommandOutcome::Done);  // gone from the history
}

// Names and comments that are not valid Shift-JIS go into the history and back to the
// settings file byte for byte.
TEST_F(SlotHistoryTest, TextsComeBackByteForByte)
{
    const std::string name = "\x82\xA0\xFF";  // "あ" and a byte that is no character
    WriteFile(SettingsPath(), "[P2]\r\nName=" + name + "\r\nComment=\x95\x5C\r\n");
    keeper.Reload();
    windows.answers = {true, true};
    keeper.Commands().Delete(2);
    keeper.Texts().StoreChanges();
    EXPECT_EQ(ReadFile(SettingsPath()).find(name), std::string::npos);
    EXPECT_EQ(keeper.History().Versions(2).at(0).comment, "表");

    ASSERT_EQ(keeper.History().Restore(2, keeper.History().Versions(2).at(0).id), CommandOutcome::Done);
    EXPECT_NE(ReadFile(SettingsPath()).find("[P2]\r\nName=" + name + "\r\nComment=\x95\x5C\r\n"), std::string::npos);
}

TEST_F(SlotHistoryTest, ARecordCutShortOrMissingHidesNoVersion)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& record)> damage;
        std::vector<LeaveReason> reasons;  // newest first
        LeaveReason next;                  // of the version kept after the damage
    };
    const Case cases[] = {
        {"missing", [](const std::string& record) { fs::remove(FsPath(record)); },
         {LeaveReason::Unknown, LeaveReason::Unknown, LeaveReason::Unknown}, LeaveReason::Deleted},
        {"cut short in its last line",
         [](const std::string& record) {
             const std::string text = ReadFile(record);
             WriteFile(record, text.substr(0, text.size() - 9));
         },
         {LeaveReason::Unknown, LeaveReason::Restored, LeaveReason::Pasted}, LeaveReason::Deleted},
        {"damaged", [](const std::string& record) { WriteFile(record, std::string("\0\xFF garbage\n", 11)); },
         {LeaveReason::Unknown, LeaveReason::Unknown, LeaveReason::Unknown}, LeaveReason::Deleted},
        {"a folder", [](const std::string& record) {
             fs::remove(FsPath(record));
             fs::create_directory(FsPath(record));
         },
         // A record that cannot be written leaves the next version without its entry.
         {LeaveReason::Unknown, LeaveReason::Unknown, LeaveReason::Unknown}, LeaveReason::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(FsPath(temp / "app"));
        SetUp();
        windows.answers = {true};
        keeper.Commands().Delete(2);  // "forty hours"
        keeper.Commands().Copy(4);
        keeper.Commands().Paste(2);   // nothing leaves the empty slot
        PutSlot(2, "second", At(2024, 1, 5, 8, 0));
        keeper.Reload();
        keeper.Commands().Copy(4);
        keeper.Commands().Paste(2);   // "second"
        windows.answers = {true};
        ASSERT_EQ(keeper.History().Restore(2, keeper.History().Versions(2).back().id), CommandOutcome::Done);  // "four" leaves, "forty hours" comes back
        ASSERT_EQ(Versions(2), (std::vector<std::string>{"four", "second"}));
        PutSlot(2, "third", At(2024, 1, 6, 8, 0));
        keeper.Reload();
        keeper.Commands().Copy(4);
        keeper.Commands().Paste(2);   // "third"; the slot holds "four" again
        // Protect one, so that a protection lost with the record shows too.
        ASSERT_EQ(keeper.History().SetKept(2, keeper.History().Versions(2).back().id, true), CommandOutcome::Done);

        c.damage(HistoryFolder(2) + NativePath("/record.txt"));

        const std::vector<SlotVersion> history = keeper.History().Versions(2);
        EXPECT_EQ(Versions(2), (std::vector<std::string>{"third", "four", "second"}));
        std::vector<LeaveReason> reasons;
        for (const SlotVersion& version : history) {
            reasons.push_back(version.reason);
            EXPECT_FALSE(version.leftAt.empty());  // told by the file's name
        }
        EXPECT_EQ(reasons, c.reasons);
        // A new version is kept whatever the record was.
        windows.answers = {true};
        keeper.Commands().Delete(2);
        EXPECT_EQ(Versions(2), (std::vector<std::string>{"four", "third", "four", "second"}));
        EXPECT_EQ(keeper.History().Versions(2).at(0).reason, c.next);
    }
}

// Whatever number the record or a stray file gives, every version file is listed, newest
// first, and the next version's number is past it.
TEST_F(SlotHistoryTest, EveryVersionIsListedWhateverItsNumber)
{
    struct Case {
        const char* name;
        std::string next;
        std::string strayFile;  // a version file that was there before
    };
    const Case cases[] = {
        {"past eight digits", "99999999", ""},
        {"past the largest 64-bit number", "18446744073709551615", ""},
        {"a stray file's number", "1", "99999999-20200101T000000Z.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(FsPath(temp / "app"));
        SetUp();
        WriteFile(HistoryFolder(2) + NativePath("/record.txt"), "QuilPik history 1\nnext " + c.next + "\n");
        std::vector<std::string> expected;
        if (!c.strayFile.empty()) {
            WriteFile(HistoryFolder(2) + NativePath("/" + c.strayFile), "stray");
            expected.push_back("stray");
        }
        for (int play = 1; play <= 3; ++play) {
            PutSlot(2, "save " + std::to_string(play), At(2024, 2, 1, 8, play));
            keeper.Reload();
            keeper.Commands().Copy(4);
            keeper.Commands().Paste(2);
            expected.insert(expected.begin(), "save " + std::to_string(play));
        }
        EXPECT_EQ(Versions(2), expected);
    }
}

// Lines of junk appended to the record, 100 MB of them, cost no version its protection,
// name or comment, now or after the next version is kept.
TEST_F(SlotHistoryTest, ARecordOfAnySizeKeepsWhatItSays)
{
    WriteFile(SettingsPath(), "[P2]\r\nName=Quil\r\nComment=at the well\r\n[QuilPik]\r\nHistoryVersions=1\r\n");
    keeper.Reload();
    keeper.Commands().Copy(4);
    keeper.Commands().Paste(2);  // "forty hours", Quil
    ASSERT_EQ(keeper.History().SetKept(2, keeper.History().Versions(2).at(0).id, true), CommandOutcome::Done);
    PutSlot(4, "fourth", At(2024, 1, 4, 9, 0));
    keeper.Reload();
    ASSERT_EQ(keeper.SetName(2, "Second"), TextRefusal::None);
    keeper.Commands().Copy(4);
    keeper.Commands().Paste(2);  // "four", Second
    ASSERT_EQ(keeper.History().SetKept(2, keeper.History().Versions(2).at(0).id, true), CommandOutcome::Done);
    ASSERT_EQ(Versions(2), (std::vector<std::string>{"four", "forty hours"}));

    {
        std::ofstream record(FsPath(HistoryFolder(2) + NativePath("/record.txt")), std::ios::app | std::ios::binary);
        const std::string junk(1023, 'x');
        for (int line = 0; line < 100 * 1024; ++line)
            record << junk << '\n';
    }
    const auto expectKept = [&] {
        const std::vector<SlotVersion> history = keeper.History().Versions(2);
        ASSERT_GE(history.size(), 2u);
        const SlotVersion& second = history[history.size() - 2];
        const SlotVersion& first = history.back();
        EXPECT_EQ(second.name, "Second");
        EXPECT_EQ(first.name, "Quil");
        EXPECT_EQ(first.comment, "at the well");
        EXPECT_TRUE(second.kept && first.kept);
        EXPECT_EQ(first.reason, LeaveReason::Pasted);
    };
    expectKept();
    // The next version, beyond the limit of one: the protected ones stay.
    PutSlot(2, "third", At(2024, 1, 6, 8, 0));
    keeper.Reload();
    keeper.Commands().Copy(4);
    keeper.Commands().Paste(2);
    EXPECT_EQ(Versions(2), (std::vector<std::string>{"third", "four", "forty hours"}));
    expectKept();
}

// A record that cannot be read is never written over: it is kept aside whole, and none of
// the versions it may have protected is removed to make room.
TEST_F(SlotHistoryTest, ARecordThatCannotBeReadIsKeptAside)
{
    WriteFile(SettingsPath(), "[P2]\r\nName=Quil\r\n[QuilPik]\r\nHistoryVersions=1\r\n");
    keeper.Reload();
    for (const char* save : {"one", "two"}) {
        PutSlot(2, save, At(2024, 1, 5, 8, 0));
        keeper.Reload();
        keeper.Commands().Copy(4);
        keeper.Commands().Paste(2);
        ASSERT_EQ(keeper.History().SetKept(2, keeper.History().Versions(2).at(0).id, true), CommandOutcome::Done);
    }
    const std::string record = HistoryFolder(2) + NativePath("/record.txt");
    const std::string damaged = "QuilPik history 7\n" + ReadFile(record).substr(18);
    WriteFile(record, damaged);

    PutSlot(2, "three", At(2024, 1, 6, 8, 0));
    keeper.Reload();
    keeper.Commands().Copy(4);
    keeper.Commands().Paste(2);
    EXPECT_EQ(Versions(2), (std::vector<std::string>{"three", "two", "one"}));
    std::vector<std::string> aside;
    for (const auto& entry : fs::directory_iterator(FsPath(HistoryFolder(2)))) {
        if (entry.path().filename().string().starts_with("record-unreadable-"))
            aside.push_back(ReadFile(entry.path().string()));
    }
    EXPECT_EQ(aside, std::vector<std::string>{damaged});
}

// Where the slot's save has the newest version's bytes but a name and comment given since,
// a restore keeps those texts in the history with the bytes.
TEST_F(SlotHistoryTest, ARestoreKeepsTheSlotsOwnTexts)
{
    keeper.Commands().Copy(4);
    keeper.Commands().Paste(2);  // "forty hours" leaves; the slot holds "four", Four
    windows.answers = {true};
    keeper.Commands().Delete(2);  // "four", Four
    keeper.Commands().Copy(4);
    keeper.Commands().Paste(2);  // "four" again, into the empty slot
    ASSERT_EQ(keeper.SetName(2, "NEW"), TextRefusal::None);
    ASSERT_EQ(keeper.SetComment(2, "newcomment"), TextRefusal::None);

    windows.answers = {true};
    ASSERT_EQ(keeper.History().Restore(2, keeper.History().Versions(2).back().id), CommandOutcome::Done);
    EXPECT_EQ(ReadFile(SlotFile(2)), "forty hours");
    const std::vector<SlotVersion> history = keeper.History().Versions(2);
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(ReadFile(VersionFile(2, history[0].id)), "four");
    EXPECT_EQ(history[0].name, "NEW");
    EXPECT_EQ(history[0].comment, "newcomment");
    EXPECT_EQ(history[0].reason, LeaveReason::Restored);
}

TEST_F(SlotHistoryTest, ADamagedSlotHasNoHistoryAndARunningGameNoRestore)
{
    windows.answers = {true};
    keeper.Commands().Delete(2);
    fs::create_directories(FsPath(SlotFile(2)));  // a folder where the save belongs
    keeper.Reload();
    EXPECT_TRUE(keeper.History().Versions(2).empty());
    EXPECT_FALSE(keeper.History().CanRestore(2));
    fs::remove(FsPath(SlotFile(2)));
    keeper.Reload();

    NeedsTheGame();
    if (IsSkipped())
        return;
    keeper.Commands().Copy(4);
    keeper.Commands().Paste(2);
    PlayerWill("save=later;quit");
    bool couldRestore = true;
    std::size_t shown = 0;
    windows.whileGameRuns = [&] {
        couldRestore = keeper.History().CanRestore(2);
        shown = keeper.History().Versions(2).size();
    };
    keeper.Launches().Launch(2);
    EXPECT_FALSE(couldRestore);
    EXPECT_EQ(shown, 1u);
    EXPECT_TRUE(keeper.History().CanRestore(2));
    EXPECT_EQ(Versions(2), (std::vector<std::string>{"four", "forty hours"}));
}

// A game that leaves an empty save, or that dies after writing part of one: the slot takes
// what the game left, as always, and a box says where the old save is.
TEST_F(SlotHistoryTest, AnEmptySaveOrACrashedGameIsToldAndTheOldSaveComesBack)
{
    struct Case {
        const char* script;
        std::string box;  // empty for none
        std::string left;  // what the slot holds after the game
    };
    const Case cases[] = {
        {"save=;quit", "plain: " + messages::GameSaveWasEmpty(2), ""},
        {"save-part=forty-one hours;crash", "plain: " + messages::GameCrashed(2), "forty-o"},
        {"save=forty-one hours;crash", "plain: " + messages::GameCrashed(2), "forty-one hours"},
        {"save=forty-one hours;quit", "", "forty-one hours"},
    };
    NeedsTheGame();
    if (IsSkipped())
        return;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        fs::remove_all(FsPath(temp / "app"));
        SetUp();
        PlayerWill(c.script);

        keeper.Launches().Launch(2);

        EXPECT_EQ(ReadFile(SlotFile(2)), c.left);
        EXPECT_EQ(windows.Messages(), c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
        const std::vector<SlotVersion> history = keeper.History().Versions(2);
        ASSERT_EQ(history.size(), 1u);
        windows.answers = {true};
        ASSERT_EQ(keeper.History().Restore(2, history[0].id), CommandOutcome::Done);
        EXPECT_EQ(ReadFile(SlotFile(2)), "forty hours");
        EXPECT_EQ(Versions(2), std::vector<std::string>{c.left});
    }

    // A game that crashed before it saved gave nothing back: no box, and no version.
    fs::remove_all(FsPath(temp / "app"));
    SetUp();
    PlayerWill("crash");
    keeper.Launches().Launch(2);
    EXPECT_EQ(ReadFile(SlotFile(2)), "forty hours");
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{});
    EXPECT_TRUE(keeper.History().Versions(2).empty());
}

}  // namespace
