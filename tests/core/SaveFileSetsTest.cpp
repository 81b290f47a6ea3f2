#include <cstdlib>
#include <filesystem>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>

#include "support/ScopedMount.h"
#endif

#include "SlotsFixture.h"
#include "core/Messages.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

class SaveFileSetsTest : public SlotsTest {
protected:
    void SetUp() override
    {
        setDir = temp / "sets/Backup";
        fs::create_directories(FsPath(setDir));
        PutSlot(1, "one", At(2024, 1, 1, 8, 0));
        PutSlot(3, "three", At(2024, 1, 3, 8, 0));
        Start();
        keeper.SetName(1, "Quil");
        keeper.SetComment(3, "表の門");
        windows.Clear();
    }
    std::string SetFile(int n) const { return setDir + "/" + std::to_string(n) + "/Vardsave.dat"; }

    // The steps around the work, as the windows see them.
    static std::vector<std::string> ProgressOf(const std::vector<std::string>& log)
    {
        std::vector<std::string> steps;
        for (const std::string& line : log)
            if (line != "dispatch" && line != "slots changed")
                steps.push_back(line);
        return steps;
    }
    static std::vector<std::string> Work(const std::string& ending)
    {
        std::vector<std::string> steps{"cursor wait", "progress 0", "progress show", "pause 200"};
        for (int n = 1; n <= 8; ++n) {
            steps.push_back("progress " + std::to_string(n));
            steps.push_back("pause 100");
        }
        for (const char* step : {"cursor restore", "pause 200", "progress hide"})
            steps.push_back(step);
        steps.push_back(ending);
        return steps;
    }

    std::string setDir;
};

TEST_F(SaveFileSetsTest, ExportWritesEverySlotAndTheNamesIntoTheSet)
{
    keeper.Sets().Export(setDir);

    EXPECT_EQ(ProgressOf(windows.log), Work("information: セーブファイルセットを書き出しました。"));
    EXPECT_EQ(ReadFile(SetFile(1)), "one");
    EXPECT_EQ(platform::LastWriteStamp(SetFile(3)), platform::LastWriteStamp(SlotFile(3)));
    for (int n = 1; n <= 8; ++n)
        EXPECT_TRUE(platform::FolderExists(setDir + "/" + std::to_string(n))) << n;
    EXPECT_FALSE(platform::FileExists(SetFile(2)));
    const std::string setSettings = ReadFile(setDir + "/QUILPIK.INI");
    EXPECT_NE(setSettings.find("[P1]\r\nName=Quil\r\nComment=\r\n"), std::string::npos) << setSettings;
    EXPECT_NE(setSettings.find("[P3]\r\nName=\r\nComment=\x95\x5C\x82\xCC\x96\xE5\r\n"), std::string::npos);
    // The program's own names were stored first, and its settings file is now QUILPIK.INI.
    EXPECT_NE(ReadFile(exePath + ".INI").find("Name=Quil"), std::string::npos);
    EXPECT_EQ(keeper.Settings().Path(), appDir + "QUILPIK.INI");
    EXPECT_FALSE(keeper.Busy());
    EXPECT_EQ(windows.busyChanges, (std::vector<bool>{true, false}));
}

TEST_F(SaveFileSetsTest, ExportMakesTheSetMatchTheSlotsExactly)
{
    WriteFile(SetFile(4), "old set save");  // no QUILPIK.INI: nothing is asked
    keeper.Sets().Export(setDir + "/");
    EXPECT_FALSE(platform::FileExists(SetFile(4)));
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"information: セーブファイルセットを書き出しました。"});
}

TEST_F(SaveFileSetsTest, ExportAsksBeforeOverwritingASet)
{
    WriteFile(setDir + "/QUILPIK.INI", "[P1]\r\nName=theirs\r\n");
    WriteFile(SetFile(2), "their save");
    windows.answers = {false};
    keeper.Sets().Export(setDir);

    EXPECT_EQ(windows.log, std::vector<std::string>({"dispatch", "confirm: " + setDir +
                                                                     "\n\n既にセーブファイルセットがあります。上書きしますか？"}));
    EXPECT_EQ(ReadFile(SetFile(2)), "their save");
    EXPECT_EQ(ReadFile(setDir + "/QUILPIK.INI"), "[P1]\r\nName=theirs\r\n");
    EXPECT_EQ(keeper.Settings().Path(), exePath + ".INI");

    windows.answers = {true};
    keeper.Sets().Export(setDir);
    EXPECT_FALSE(platform::FileExists(SetFile(2)));
}

// A copy into the set that a kill cut off left its temporary file there, as large as the
// save; the next export into the set removes it, and nothing else.
TEST_F(SaveFileSetsTest, ExportRemovesWhatAKilledCopyLeftInTheSet)
{
    const std::string leftover = setDir + "/3/.Vardsave.dat.quilpik-Ab12Cd";
    const std::string theirs = setDir + "/3/notes.quilpik-Ab12Cd";
    WriteFile(leftover, "half a save");
    WriteFile(theirs, "kept");

    keeper.Sets().Export(setDir);

    EXPECT_FALSE(fs::exists(FsPath(leftover)));
    EXPECT_EQ(ReadFile(theirs), "kept");
    EXPECT_EQ(ReadFile(SetFile(3)), "three");
}

#ifdef _WIN32
// A set on a drive that keeps no Recycle Bin, as a USB stick (scripts/test-windows maps one
// in Wine): a save that the export replaces there cannot be taken back, so the user is
// asked once, before anything changes.
TEST_F(SaveFileSetsTest, ExportToADriveWithoutARecycleBinAsksBeforeReplacingASave)
{
    const char* drives = std::getenv("QUILPIK_DRIVES_WITHOUT_RECYCLE_BIN");
    if (!drives || !*drives)
        GTEST_SKIP() << "no drive without a Recycle Bin is named in QUILPIK_DRIVES_WITHOUT_RECYCLE_BIN";
    const std::string stick = std::string(drives, 2) + "\\quilpik-set";
    fs::remove_all(FsPath(stick));
    const std::string theirs = stick + "\\2\\Vardsave.dat";
    WriteFile(theirs, "their save on the stick");

    windows.answers = {false};
    keeper.Sets().Export(stick);
    EXPECT_EQ(windows.Messages(),
              std::vector<std::string>{"confirm, no by default: " + theirs + "\n\n" + messages::TrashRefused});
    EXPECT_EQ(ReadFile(theirs), "their save on the stick");
    EXPECT_FALSE(platform::FileExists(stick + "\\1\\Vardsave.dat"));  // nothing was copied

    windows.Clear();
    windows.answers = {true};
    keeper.Sets().Export(stick);
    EXPECT_EQ(ReadFile(stick + "\\1\\Vardsave.dat"), "one");
    EXPECT_FALSE(platform::FileExists(theirs));  // slot 2 is empty in the program
    fs::remove_all(FsPath(stick));
}
#endif

// Damage anywhere in the set is found before anything is copied: the set and the program
// stay as they were, and the message names the slot and why.
TEST_F(SaveFileSetsTest, ADamagedSetIsRefusedBeforeAnythingIsCopied)
{
    fs::create_directories(FsPath(SetFile(3)));  // a folder where slot 3's save goes
    keeper.Sets().Export(setDir);

    const std::vector<std::string> expected{
        "dispatch", "error: セーブファイルセットの書き出しに失敗しました。\nセーブファイル 3番：" + setDir +
                        platform::PathSeparator + "3" + platform::PathSeparator +
                        "Vardsave.dat を置き換えられませんでした。ファイルではなくフォルダです。"};
    EXPECT_EQ(windows.log, expected);
    EXPECT_FALSE(platform::FileExists(SetFile(1)));
    EXPECT_FALSE(platform::FileExists(setDir + "/QUILPIK.INI"));
    EXPECT_EQ(keeper.Settings().Path(), exePath + ".INI");
    EXPECT_EQ(ReadFile(SlotFile(3)), "three");
}

TEST_F(SaveFileSetsTest, ImportReplacesSlotsNamesAndComments)
{
    WriteFile(setDir + "/QUILPIK.INI", "[P2]\r\nName=\x91\xBE\x98\x59\r\nComment=from the set\r\n");
    WriteFile(SetFile(2), "set two");
    SetLastWriteTime(SetFile(2), At(2023, 7, 8, 9, 10));
    keeper.Commands().Copy(1);
    windows.answers = {true};

    keeper.Sets().Import(setDir);

    std::vector<std::string> expected = Work("information: セーブファイルセットを取り込みました。");
    expected.insert(expected.begin(),
                    "confirm: " + setDir + "\n\nセーブファイルセットを取り込みます。上書きしていいですか？");
    EXPECT_EQ(ProgressOf(windows.log), expected);
    EXPECT_FALSE(platform::FileExists(SlotFile(1)));
    EXPECT_FALSE(platform::FileExists(SlotFile(3)));
    EXPECT_EQ(ReadFile(SlotFile(2)), "set two");
    EXPECT_EQ(keeper.Row(1).name, "（空き）");
    EXPECT_EQ(keeper.Row(2), (SlotRow{"太郎", "2023/07/08 09:10", "from the set"}));
    EXPECT_EQ(CopiedSlotNumber(keeper), 0);
    EXPECT_EQ(keeper.Settings().Path(), appDir + "QUILPIK.INI");
    EXPECT_EQ(ReadFile(appDir + "QUILPIK.INI"), ReadFile(setDir + "/QUILPIK.INI"));
}

// A name typed just before the import is stored a second later, while the import's work
// lets the windows' events in; that store must not carry the old names into the set's file.
TEST_F(SaveFileSetsTest, ATextStoredDuringAnImportGivesWayToTheSets)
{
    WriteFile(setDir + "/QUILPIK.INI", "[P1]\r\nName=theirs\r\nComment=set\r\n");
    WriteFile(SetFile(1), "set one");
    windows.answers = {true};
    windows.onDispatch = [this] {
        if (keeper.Busy())
            keeper.Texts().StoreChanges();
    };

    keeper.Sets().Import(setDir);

    EXPECT_EQ(ReadFile(appDir + "QUILPIK.INI"), ReadFile(setDir + "/QUILPIK.INI"));
    EXPECT_EQ(keeper.Row(1).name, "theirs");
}

TEST_F(SaveFileSetsTest, ImportAsksNothingWhenNoSlotHoldsASave)
{
    windows.answers = {true, true};
    keeper.Commands().Delete(1);
    keeper.Commands().Delete(3);
    windows.Clear();
    WriteFile(setDir + "/QUILPIK.INI", "");
    keeper.Sets().Import(setDir);
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"information: セーブファイルセットを取り込みました。"});
}

TEST_F(SaveFileSetsTest, AnsweringNoToTheImportChangesNothing)
{
    WriteFile(setDir + "/QUILPIK.INI", "");
    windows.answers = {false};
    keeper.Sets().Import(setDir);
    EXPECT_EQ(ReadFile(SlotFile(1)), "one");
    EXPECT_EQ(keeper.Settings().Path(), exePath + ".INI");
}

// An import that would find damage halfway changes nothing: every slot, name and comment
// is as it was, and the message names the slot and why.
TEST_F(SaveFileSetsTest, AnImportOntoADamagedSlotChangesNothing)
{
    WriteFile(setDir + "/QUILPIK.INI", "[P1]\r\nName=theirs\r\nComment=set\r\n");
    WriteFile(SetFile(1), "set one");
    WriteFile(SetFile(5), "set five");
    PutSlot(6, "six", At(2024, 1, 6, 8, 0));
    keeper.Reload();
    keeper.SetName(6, "typed");
    const std::vector<SlotRow> before = {keeper.Row(1), keeper.Row(3), keeper.Row(6)};
    fs::create_directories(FsPath(SlotFile(5)));  // a folder where slot 5's save goes

    keeper.Sets().Import(setDir);

    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"error: セーブファイルセットの取り込みに失敗しました。\n"
                                                           "セーブファイル 5番：" + SlotFile(5) +
                                                           " を置き換えられませんでした。ファイルではなくフォルダです。"});
    EXPECT_EQ(ReadFile(SlotFile(1)), "one");
    EXPECT_EQ(ReadFile(SlotFile(3)), "three");
    EXPECT_EQ(ReadFile(SlotFile(6)), "six");
    EXPECT_EQ((std::vector<SlotRow>{keeper.Row(1), keeper.Row(3), keeper.Row(6)}), before);
    EXPECT_EQ(keeper.Settings().Path(), exePath + ".INI");
}

// What a set may hold where a save or a slot folder belongs: each kind of damage in the set
// stops the import (and an export into that set) before anything changes, naming the slot.
TEST_F(SaveFileSetsTest, SetsWithLinksAndOddFilesAreRefusedWhole)
{
#ifndef _WIN32
    struct Case {
        const char* what;
        std::function<void(const std::string& set)> damage;
        bool exportRefused;
    };
    const Case cases[] = {
        {"a FIFO as slot 2's save", [](const std::string& set) { ASSERT_EQ(mkfifo((set + "/2/Vardsave.dat").c_str(), 0600), 0); }, true},
        {"a dangling link as slot 2's save",
         [](const std::string& set) { fs::create_symlink(FsPath(set + "/nowhere"), FsPath(set + "/2/Vardsave.dat")); }, false},
        {"a link as slot 2's folder",
         [this](const std::string& set) {
             fs::remove_all(FsPath(set + "/2"));
             fs::create_directory_symlink(FsPath(appDir + "5"), FsPath(set + "/2"));
         },
         true},
        {"a file as slot 2's folder",
         [](const std::string& set) {
             fs::remove_all(FsPath(set + "/2"));
             WriteFile(set + "/2", "not a folder");
         },
         true},
    };
    for (const Case& c : cases) {
        const std::string set = temp / (std::string("cases/") + c.what);
        WriteFile(set + "/QUILPIK.INI", "[P1]\r\nName=theirs\r\n");
        WriteFile(set + "/1/Vardsave.dat", "set one");
        fs::create_directories(FsPath(set + "/2"));
        c.damage(set);
        windows.Clear();
        windows.answers = {true};
        keeper.Sets().Import(set);
        ASSERT_EQ(windows.Messages().size(), 1u) << c.what;
        EXPECT_TRUE(windows.Messages()[0].starts_with("error: セーブファイルセットの取り込みに失敗しました。\n"
                                                      "セーブファイル 2番："))
            << c.what << ": " << windows.Messages()[0];
        EXPECT_EQ(ReadFile(SlotFile(1)), "one") << c.what;
        EXPECT_EQ(ReadFile(SlotFile(3)), "three") << c.what;

        windows.Clear();
        windows.answers = {true};
        keeper.Sets().Export(set);
        EXPECT_EQ(!windows.Messages().empty() && windows.Messages().back().starts_with("error: "), c.exportRefused)
            << c.what;
        EXPECT_FALSE(platform::FileExists(appDir + "5/Vardsave.dat")) << c.what;
    }
#endif
}

// Which folders the choosers may take: any folder but the program's own for an export, and
// for an import only one that holds a set's settings file.
TEST_F(SaveFileSetsTest, WhichFoldersTheChoosersMayTake)
{
    WriteFile(setDir + "/QUILPIK.INI", "");
    WriteFile(appDir + "QUILPIK.INI", "");
    fs::create_directories(FsPath(temp / "sets/NotASet"));
    fs::create_directories(FsPath(temp / "sets/Named/QUILPIK.INI"));  // a folder, not the file
    struct Case {
        std::string folder;
        bool exportable;
        bool importable;
    };
    const Case cases[] = {
        {setDir, true, true},
        {setDir + "/", true, true},
        {temp / "sets/NotASet", true, false},
        {temp / "sets/Named", true, false},
        {appDir, false, false},
        {appDir.substr(0, appDir.size() - 1), false, false},
        {"", false, false},  // the computer node
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keeper.Sets().CanExportTo(c.folder), c.exportable) << c.folder;
        EXPECT_EQ(keeper.Sets().IsSetFolder(c.folder), c.importable) << c.folder;
    }
}

TEST_F(SaveFileSetsTest, MakingASetFolder)
{
    using Outcome = NewFolder::Outcome;
    const auto made = keeper.Sets().MakeSetFolder(temp / "sets", "新しいセット");
    EXPECT_EQ(made.outcome, Outcome::Made);
    EXPECT_EQ(made.path, temp / "sets/新しいセット");
    EXPECT_TRUE(platform::FolderExists(made.path));

    const auto again = keeper.Sets().MakeSetFolder(temp / "sets/", "新しいセット");
    EXPECT_EQ(again.outcome, Outcome::ExistedAlready);
    EXPECT_EQ(again.path, made.path);

    // Through a file where a folder would have to be: the reason comes along.
    WriteFile(temp / "sets/file", "");
    const auto failed = keeper.Sets().MakeSetFolder(temp / "sets/file", "below");
    EXPECT_EQ(failed.outcome, Outcome::Failed);
    EXPECT_EQ(failed.error.action, platform::Action::CreateFolder);
    EXPECT_EQ(failed.error.code, platform::ErrorCode::NotAFolder);
    EXPECT_TRUE(windows.Messages().empty());
}

#ifndef _WIN32
// A set that does not fit on the disk it goes to is refused before the first copy, instead
// of stopping halfway with the set half old, half new.
TEST_F(SaveFileSetsTest, AnExportThatDoesNotFitIsRefusedBeforeAnyCopy)
{
    const std::string small = temp / "small";
    fs::create_directories(FsPath(small));
    const ScopedMount disk(small, "tmpfs", "size=1m");
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    for (int slot : {1, 3, 5})
        PutSlot(slot, std::string(600 * 1024, 's'), At(2024, 1, 1, 8, slot));
    keeper.Reload();

    keeper.Sets().Export(small);

    ASSERT_EQ(windows.Messages().size(), 1u);
    EXPECT_TRUE(windows.Messages()[0].starts_with("error: セーブファイルセットの書き出しに失敗しました。\n"))
        << windows.Messages()[0];
    EXPECT_NE(windows.Messages()[0].find("ディスクの空きが足りません。"), std::string::npos) << windows.Messages()[0];
    EXPECT_TRUE(fs::is_empty(FsPath(small)));
}
#endif
