#include <filesystem>

#include "SlotsFixture.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

// "表" ends in the byte of a backslash, "ｱｲｳ" are single bytes above 0x7F.
static const std::string Hyou = "\x95\x5C";
static const std::string HalfWidthAiu = "\xB1\xB2\xB3";
static const std::string So = "\x83\x5C";

// Why a folder cannot be read as a file, as each system puts it.
#ifdef _WIN32
static const std::string FolderUnreadable = ".INI を開けませんでした。アクセスが許可されていません。";
#else
static const std::string FolderUnreadable = ".INI を読み込めませんでした。ファイルではなくフォルダです。";
#endif

class SettingsFileTest : public SlotsTest {
protected:
    std::string Settings() const { return ReadFile(exePath + ".INI"); }
};

TEST_F(SettingsFileTest, LoadsNamesAndCommentsOfOccupiedSlotsOnly)
{
    WriteFile(exePath + ".INI", "; kept by hand\r\n[Window]\r\nLeft=10\r\n"
                                "[P1]\r\nName=" + Hyou + "\r\nComment=" + HalfWidthAiu + "\r\n"
                                "[P2]\r\nName=ghost\r\nComment=no save here\r\n");
    PutSlot(1, "one", At(2024, 3, 4, 5, 6));
    PutSlot(3, "three", At(2024, 3, 4, 7, 8));
    Start();

    EXPECT_EQ(keeper.Row(1), (SlotRow{"表", "2024/03/04 05:06", "ｱｲｳ"}));
    EXPECT_EQ(keeper.Row(2), (SlotRow{"（空き）", "", ""}));
    // A save without a section shows an empty name and comment.
    EXPECT_EQ(keeper.Row(3), (SlotRow{"", "2024/03/04 07:08", ""}));
    EXPECT_TRUE(keeper.Slots().AnyOccupied());
}

TEST_F(SettingsFileTest, StoringKeepsTheRestOfTheFileAndEmptiesFreeSlots)
{
    const std::string before = "; kept by hand\r\n[Window]\r\nLeft=10\r\n"
                               "[P1]\r\nName=" + Hyou + "\r\nComment=" + HalfWidthAiu + "\r\n"
                               "[P2]\r\nName=ghost\r\nComment=no save here\r\n";
    WriteFile(exePath + ".INI", before);
    PutSlot(1, "one", At(2024, 3, 4, 5, 6));
    Start();
    keeper.SetName(1, "ソ表");
    keeper.Stop();

    const std::string after = Settings();
    EXPECT_TRUE(after.starts_with("; kept by hand\r\n[Window]\r\nLeft=10\r\n"
                                  "[P1]\r\nName=" + So + Hyou + "\r\nComment=" + HalfWidthAiu + "\r\n"
                                  "[P2]\r\nName=\r\nComment=\r\n[P3]\r\nName=\r\nComment=\r\n"))
        << after;
    // The empty mark is never stored.
    EXPECT_EQ(after.find("\x81\x69"), std::string::npos);

    SlotKeeper again(windows, windows);
    ASSERT_EQ(again.Start(exePath), SlotKeeper::Started::Yes);
    EXPECT_EQ(again.Row(1).name, "ソ表");
    EXPECT_EQ(again.Row(1).comment, "ｱｲｳ");
}

TEST_F(SettingsFileTest, LongValuesComeBackCutWithoutSplittingACharacter)
{
    std::string twoByteNames;
    for (int i = 0; i < 1500; ++i)
        twoByteNames += Hyou;
    WriteFile(exePath + ".INI", "[P1]\r\nName=" + twoByteNames + "\r\nComment=a" + twoByteNames + "\r\n");
    PutSlot(1, "one", At(2024, 3, 4, 5, 6));
    Start();

    std::string name;
    for (int i = 0; i < 1023; ++i)
        name += "表";
    EXPECT_EQ(keeper.Row(1).name, name);          // 2046 bytes: the next character does not fit
    EXPECT_EQ(keeper.Row(1).comment, "a" + name);  // 2047 bytes
}

// What the user types is refused where it cannot be stored as it stands; the row and the
// file keep what they had.
TEST_F(SettingsFileTest, TextsThatCannotBeStoredAreRefused)
{
    struct Case {
        int row;
        std::string text;
        TextRefusal refusal;
    };
    const Case cases[] = {
        {1, "first\r\n[P2]\r\nName=forged", TextRefusal::LineBreak},
        {1, "last line\n", TextRefusal::LineBreak},
        {1, "Quil 😀", TextRefusal::NotInCodePage932},
        {1, "ab\xEF\xBF\xBD", TextRefusal::NotInCodePage932},  // a replacement character
        {2, "no save here", TextRefusal::EmptySlot},
        {0, "no such slot", TextRefusal::EmptySlot},
    };
    WriteFile(exePath + ".INI", "[P1]\r\nName=Quil\r\nComment=kept\r\n");
    PutSlot(1, "one", At(2024, 3, 4, 5, 6));
    Start();
    for (const Case& c : cases) {
        EXPECT_EQ(keeper.SetName(c.row, c.text), c.refusal) << c.text;
        EXPECT_EQ(keeper.SetComment(c.row, c.text), c.refusal) << c.text;
    }
    EXPECT_EQ(keeper.Row(1), (SlotRow{"Quil", "2024/03/04 05:06", "kept"}));
    EXPECT_EQ(keeper.Row(2), (SlotRow{"（空き）", "", ""}));

    keeper.Stop();
    EXPECT_TRUE(windows.Messages().empty());
    EXPECT_EQ(Settings(), "[P1]\r\nName=Quil\r\nComment=kept\r\n"
                          "[P2]\r\nName=\r\nComment=\r\n[P3]\r\nName=\r\nComment=\r\n"
                          "[P4]\r\nName=\r\nComment=\r\n[P5]\r\nName=\r\nComment=\r\n"
                          "[P6]\r\nName=\r\nComment=\r\n[P7]\r\nName=\r\nComment=\r\n"
                          "[P8]\r\nName=\r\nComment=\r\n");
}

// Another tool or a damaged disk left bytes that are not Shift-JIS in a name: they go back
// to disk as they came, and every other slot's edits are stored beside them.
TEST_F(SettingsFileTest, BytesThatAreNotShiftJisGoBackAsTheyCame)
{
    const std::string damaged = "ab\xFF" "cd";
    const std::string halfCharacter = "\x82\xA0\x82";  // "あ" and a lead byte alone
    WriteFile(exePath + ".INI", "[P1]\r\nName=" + damaged + "\r\nComment=" + halfCharacter + "\r\n");
    PutSlot(1, "one", At(2024, 3, 4, 5, 6));
    PutSlot(2, "two", At(2024, 3, 4, 5, 7));
    Start();
    EXPECT_EQ(keeper.Row(1).name, "ab\xEF\xBF\xBD" "cd");
    EXPECT_EQ(keeper.SetComment(2, "typed"), TextRefusal::None);
    keeper.Commands().Copy(1);
    keeper.Commands().Paste(3);

    keeper.Stop();
    EXPECT_TRUE(windows.Messages().empty());
    const std::string stored = Settings();
    for (int slot : {1, 3})
        EXPECT_NE(stored.find("[P" + std::to_string(slot) + "]\r\nName=" + damaged + "\r\nComment=" +
                              halfCharacter + "\r\n"),
                  std::string::npos)
            << stored;
    EXPECT_NE(stored.find("[P2]\r\nName=\r\nComment=typed\r\n"), std::string::npos) << stored;

    // A set written now holds the same bytes, and the user's new text replaces them.
    SlotKeeper again(windows, windows);
    ASSERT_EQ(again.Start(exePath), SlotKeeper::Started::Yes);
    const std::string set = temp.Path() + "/set";
    ASSERT_TRUE(platform::CreateFolders(set));
    windows.answers = {};
    again.Sets().Export(set);
    EXPECT_EQ(windows.Messages().back(), "information: セーブファイルセットを書き出しました。");
    EXPECT_NE(ReadFile(set + "/QUILPIK.INI").find("Name=" + damaged + "\r\n"), std::string::npos);
    EXPECT_EQ(again.SetName(1, "新しい名前"), TextRefusal::None);
    again.Stop();
    EXPECT_NE(Settings().find("[P1]\r\nName=\x90\x56\x82\xB5\x82\xA2\x96\xBC\x91\x4F\r\n"), std::string::npos);
}

TEST_F(SettingsFileTest, AFileThatCannotBeWrittenIsReportedWithItsPath)
{
    PutSlot(1, "one", At(2024, 3, 4, 5, 6));
    fs::create_directories(FsPath(exePath + ".INI"));  // a folder where the file should be
    Start();
    windows.Clear();  // the start-up's own box about the file that cannot be read
    keeper.SetName(1, "Quil");
    keeper.Stop();
    EXPECT_EQ(windows.Messages(),
              std::vector<std::string>{"plain: " + exePath + ".INI に書き込めません\n" + exePath + FolderUnreadable});
}

TEST_F(SettingsFileTest, LoadingClearsAPendingCopy)
{
    PutSlot(2, "two", At(2024, 3, 4, 5, 6));
    Start();
    keeper.Commands().Copy(2);
    ASSERT_EQ(CopiedSlotNumber(keeper), 2);
    keeper.Reload();
    EXPECT_EQ(CopiedSlotNumber(keeper), 0);
    keeper.Commands().Paste(5);
    EXPECT_FALSE(platform::FileExists(SlotFile(5)));
}

TEST_F(SettingsFileTest, ExportStateFollowsTheSlotsOnLoad)
{
    Start();
    EXPECT_FALSE(keeper.Slots().AnyOccupied());
    PutSlot(8, "eight", At(2024, 3, 4, 5, 6));
    keeper.Reload();
    EXPECT_TRUE(keeper.Slots().AnyOccupied());
    // A folder named like a save is not a save, and the slot is not free either.
    fs::remove(FsPath(SlotFile(8)));
    fs::create_directory(FsPath(SlotFile(8)));
    keeper.Reload();
    EXPECT_FALSE(keeper.Slots().AnyOccupied());
    EXPECT_EQ(keeper.Row(8).name, "（破損）");
}

// A slot shown damaged hides its name and comment; they stay in the file for when it is mended.
TEST_F(SettingsFileTest, ADamagedSlotKeepsItsNameAndComment)
{
    const std::string wizardBob = "\x96\x82\x96\x40\x8E\x67\x82\xA2\x83\x7B\x83\x75";  // 魔法使いボブ
    const std::string fortyHours = "\x8E\x6C\x8F\x5C\x8E\x9E\x8A\xD4";                // 四十時間
    WriteFile(exePath + ".INI", "[P1]\r\nName=one\r\nComment=\r\n"
                                "[P2]\r\nName=" + wizardBob + "\r\nComment=\" " + fortyHours + " \"\r\n");
    PutSlot(1, "one", At(2024, 3, 4, 5, 6));
    fs::create_directories(FsPath(SlotFile(2)));  // a folder where the save belongs
    Start();
    ASSERT_EQ(keeper.Row(2).name, "（破損）");
    keeper.SetName(1, "Quil");
    keeper.Stop();

    const std::string after = Settings();
    EXPECT_NE(after.find("[P2]\r\nName=" + wizardBob + "\r\nComment=\" " + fortyHours + " \"\r\n"), std::string::npos)
        << after;
    EXPECT_NE(after.find("[P1]\r\nName=Quil\r\n"), std::string::npos) << after;
}

// The profile rules take blanks and one pair of quotes off a value's ends when it is read.
TEST_F(SettingsFileTest, TextsWithBlanksOrQuotesAtTheirEndsComeBackAsTyped)
{
    PutSlot(1, "one", At(2024, 3, 4, 5, 6));
    for (const std::string typed : {" \"quoted\" ", "\"a\"", " a", "a ", "'a'", "\"a", "a\"", "\t", "\"\"",
                                    "say \"hi\"", " ソ表 "}) {
        SlotKeeper keeper(windows, windows);
        ASSERT_EQ(keeper.Start(exePath), SlotKeeper::Started::Yes);
        ASSERT_EQ(keeper.SetName(1, typed), TextRefusal::None);
        ASSERT_EQ(keeper.SetComment(1, "<" + typed + ">"), TextRefusal::None);
        keeper.Stop();

        SlotKeeper again(windows, windows);
        ASSERT_EQ(again.Start(exePath), SlotKeeper::Started::Yes);
        EXPECT_EQ(again.Row(1).name, typed) << Settings();
        EXPECT_EQ(again.Row(1).comment, "<" + typed + ">") << Settings();
        // Stored again untouched, the file keeps them so.
        const std::string stored = Settings();
        again.Stop();
        EXPECT_EQ(Settings(), stored);
    }
}

#ifndef _WIN32
// Editors write through a link to the file it leads to; the link stays.
TEST_F(SettingsFileTest, ASettingsFileThatIsALinkIsWrittenThrough)
{
    const std::string elsewhere = temp.Path() + "/synced";
    fs::create_directories(FsPath(elsewhere + "/deeper"));
    WriteFile(elsewhere + "/deeper/QUILPIK.INI", "; mine\r\n[P1]\r\nName=old\r\n");
    fs::create_symlink("deeper/QUILPIK.INI", FsPath(elsewhere + "/hop.INI"));
    fs::create_directories(FsPath(appDir));
    fs::create_symlink(FsPath(elsewhere + "/hop.INI"), FsPath(exePath + ".INI"));
    PutSlot(1, "one", At(2024, 3, 4, 5, 6));
    Start();
    ASSERT_EQ(keeper.Row(1).name, "old");
    keeper.SetName(1, "Quil");
    keeper.Stop();

    EXPECT_EQ(platform::KindOf(exePath + ".INI"), platform::EntryKind::Link);
    EXPECT_EQ(platform::KindOf(elsewhere + "/hop.INI"), platform::EntryKind::Link);
    const std::string target = ReadFile(elsewhere + "/deeper/QUILPIK.INI");
    EXPECT_TRUE(target.starts_with("; mine\r\n[P1]\r\nName=Quil\r\n")) << target;
    // Nothing was left beside the link or the file it leads to.
    EXPECT_EQ(std::distance(fs::directory_iterator(FsPath(elsewhere + "/deeper")), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(FsPath(elsewhere)), fs::directory_iterator()), 2);
}
#endif
