#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "core/SlotsFixture.h"
#include "platform/Files.h"

using namespace std::string_literals;

namespace {

// What a slot holding a save shows, with the settings file's own bytes of its name and
// comment where the texts cannot give them back.
struct Shown {
    SlotRow row;
    std::optional<std::string> nameBytes;
    std::optional<std::string> commentBytes;
};

// A damaged settings file and what the rows of slots 1 and 2 (both holding saves) show.
struct Damage {
    const char* what;
    std::string content;
    Shown one;
    Shown two;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.what; }

constexpr const char* SavedOne = "2024/05/06 09:05";
constexpr const char* SavedTwo = "2024/05/06 09:06";

Shown Row(std::string name, const char* saved, std::string comment)
{
    return {SlotRow{std::move(name), saved, std::move(comment)}, std::nullopt, std::nullopt};
}

// A row whose texts came from bytes that are not Shift-JIS: those bytes are kept.
Shown Row(std::string name, const char* saved, std::string comment, std::string nameBytes, std::string commentBytes)
{
    return {SlotRow{std::move(name), saved, std::move(comment)}, std::move(nameBytes), std::move(commentBytes)};
}

std::string Repeated(std::string_view piece, std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes)
        text += piece;
    return text;
}

const std::string Fffd = "\xEF\xBF\xBD";  // U+FFFD, shown for a byte that does not decode
const std::string Megabyte = Repeated("x", 1 << 20);
const std::string MegabyteOfHyo = Repeated("\x95\x5C", 1 << 20);  // 表, second byte "\"

std::vector<Damage> Damages()
{
    return {
        {"binary junk around the sections",
         "\0\x01\xFF\xFE\x80junk\r\n[P1]\r\nName=Alice\r\n\xFF\0\xFD\r\nComment=first\r\n"
         "\0\0\0\r\n[P2]\r\nName=Bob\r\nComment=second\r\n[P3]\r\nName=ghost\r\n"s,
         Row("Alice", SavedOne, "first"), Row("Bob", SavedTwo, "second")},
        {"values that are not Shift-JIS", "[P1]\r\nName=A\x81\x7Fz\r\nComment=\x82\xA0\x82\r\n[P2]\r\nName=Bob\r\n",
         Row("A" + Fffd + "\x7Fz", SavedOne, "あ" + Fffd, "A\x81\x7Fz", "\x82\xA0\x82"), Row("Bob", SavedTwo, "")},
        {"a 1 MB value", "[P1]\r\nName=" + Megabyte + "\r\nComment=after\r\n[P2]\r\nComment=" + MegabyteOfHyo +
                             "\r\n",
         Row(std::string(2047, 'x'), SavedOne, "after"), Row("", SavedTwo, Repeated("表", 1023 * 3))},
        {"lines ending in CR only", "[P1]\rName=Alice\rComment=first\r[P2]\rName=Bob\rComment=second\r",
         Row("Alice", SavedOne, "first"), Row("Bob", SavedTwo, "second")},
        {"lines ending in LF only", "[P1]\nName=Alice\nComment=first\n[P2]\nName=Bob\nComment=second",
         Row("Alice", SavedOne, "first"), Row("Bob", SavedTwo, "second")},
        {"lines ending in CRLF", "[P1]\r\nName=Alice\r\nComment=first\r\n[P2]\r\nName=Bob\r\nComment=second\r\n",
         Row("Alice", SavedOne, "first"), Row("Bob", SavedTwo, "second")},
        {"line ends mixed", "[P1]\r\nName=Alice\rComment=first\n\r[P2]\n\rName=Bob\r\r\nComment=second",
         Row("Alice", SavedOne, "first"), Row("Bob", SavedTwo, "second")},
        {"a missing section", "[P2]\r\nName=Bob\r\nComment=second\r\n", Row("", SavedOne, ""),
         Row("Bob", SavedTwo, "second")},
        {"duplicated sections and keys",
         "[P1]\r\nName=Alice\r\nName=Alicia\r\n[P2]\r\nName=Bob\r\n[p1]\r\nComment=later\r\n[P2]\r\nComment=later\r\n",
         Row("Alice", SavedOne, ""), Row("Bob", SavedTwo, "")},
        // Lines under a header that is no header belong to the section above it.
        {"a section header with no closing bracket",
         "[P1]\r\nName=Alice\r\n[P2\r\nName=Bob\r\nComment=second\r\n[P2\x83]\r\nComment=third\r\n",
         Row("Alice", SavedOne, "second"), Row("", SavedTwo, "")},
        {"an empty file", "", Row("", SavedOne, ""), Row("", SavedTwo, "")},
        {"only NUL bytes", std::string(64, '\0'), Row("", SavedOne, ""), Row("", SavedTwo, "")},
    };
}

class DamagedSettings : public SlotsTest, public ::testing::WithParamInterface<Damage> {
protected:
    void PutSlots(const std::string& folder)
    {
        WriteFile(folder + "/1/Vardsave.dat", "one");
        SetLastWriteTime(folder + "/1/Vardsave.dat", At(2024, 5, 6, 9, 5));
        WriteFile(folder + "/2/Vardsave.dat", "two");
        SetLastWriteTime(folder + "/2/Vardsave.dat", At(2024, 5, 6, 9, 6));
    }

    void ExpectShown(int slot, const Shown& shown)
    {
        EXPECT_EQ(keeper.Row(slot), shown.row) << "slot " << slot;
        const OccupiedSlot* occupied = keeper.Slots()[slot].Occupied();
        ASSERT_TRUE(occupied) << "slot " << slot;
        EXPECT_EQ(occupied->name.asRead, shown.nameBytes) << "slot " << slot;
        EXPECT_EQ(occupied->comment.asRead, shown.commentBytes) << "slot " << slot;
    }

    void ExpectShown(const Damage& damage)
    {
        ExpectShown(1, damage.one);
        ExpectShown(2, damage.two);
        for (int slot = 3; slot <= 8; ++slot)
            EXPECT_EQ(keeper.Row(slot), (SlotRow{EmptyMark, "", ""})) << "slot " << slot;
        EXPECT_TRUE(keeper.Slots().AnyOccupied());
    }
};

}  // namespace

TEST_P(DamagedSettings, StartShowsWhatCanBeRead)
{
    PutSlots(temp / "app");
    WriteFile(SettingsPath(), GetParam().content);

    Start();

    ExpectShown(GetParam());
    EXPECT_TRUE(windows.Messages().empty());
}

TEST_P(DamagedSettings, ImportShowsWhatCanBeRead)
{
    const std::string setDir = temp / "set";
    PutSlots(setDir);
    WriteFile(setDir + "/QUILPIK.INI", GetParam().content);
    Start();

    keeper.Sets().Import(setDir);

    ExpectShown(GetParam());
    EXPECT_EQ(ReadFile(SettingsPath()), GetParam().content);
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"information: セーブファイルセットを取り込みました。"});
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSettings, ::testing::ValuesIn(Damages()));

// A settings file that the program could not read whole is one that cannot be read, or that
// holds bytes which do not decode as code page 932 (NUL included), or a name or comment
// longer than the reader takes. Closing must leave such a file as it was unless the user
// changed a name or comment; when the user did, the store keeps everything else of the file.
class DamagedSettingsAtClose : public SlotsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSettingsAtClose, ClosingWithoutEditsLeavesTheFileAsItWas)
{
    PutSlot(1, "one", At(2024, 5, 6, 9, 5));
    PutSlot(2, "two", At(2024, 5, 6, 9, 6));
    WriteFile(SettingsPath(), GetParam().content);
    Start();

    keeper.Stop();

    EXPECT_EQ(ReadFile(SettingsPath()), GetParam().content);
    EXPECT_TRUE(windows.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSettingsAtClose, ::testing::Values(Damages()[0], Damages()[1], Damages()[2],
                                                                          Damages()[11]));

class DamagedSettingsFile : public SlotsTest {};

TEST_F(DamagedSettingsFile, StoringAnEditedCommentKeepsTheRestOfTheFile)
{
    PutSlot(2, "two", At(2024, 5, 6, 9, 6));
    const std::string section = "\0\x01\xFF\xFE\x80junk\r\n[P2]\r\nName=Bob\r\n\xFF\xFD\r\n"s;
    WriteFile(SettingsPath(), section + "[Other]\r\nKey=\x81\r\n");
    Start();

    keeper.SetComment(2, "edited");
    keeper.Stop();

    const std::string stored = ReadFile(SettingsPath());
    EXPECT_EQ(stored.substr(0, section.size() + 16), section + "Comment=edited\r\n");
    EXPECT_NE(stored.find("[Other]\r\nKey=\x81\r\n"), std::string::npos);
    EXPECT_TRUE(windows.Messages().empty());
}

// A settings file that is there but is no file to read is reported at start-up, never
// waited on (a FIFO), and not replaced at the end.
TEST_F(DamagedSettingsFile, OneThatCannotBeReadIsReportedAndNotReplaced)
{
    PutSlot(1, "one", At(2024, 5, 6, 9, 5));
    ASSERT_TRUE(platform::CreateFolders(SettingsPath()));
    WriteFile(SettingsPath() + "/kept", "kept");
    Start();

    EXPECT_EQ(keeper.Row(1), (SlotRow{"", "2024/05/06 09:05", ""}));
    keeper.Stop();

#ifdef _WIN32
    const std::string why = " を開けませんでした。アクセスが許可されていません。";  // as Windows reports a folder
#else
    const std::string why = " を読み込めませんでした。ファイルではなくフォルダです。";
#endif
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"error: " + SettingsPath() + why});
    EXPECT_EQ(ReadFile(SettingsPath() + "/kept"), "kept");
}

#ifndef _WIN32
TEST_F(DamagedSettingsFile, AFifoIsNeitherWaitedOnNorReplaced)
{
    PutSlot(1, "one", At(2024, 5, 6, 9, 5));
    ASSERT_EQ(mkfifo(SettingsPath().c_str(), 0600), 0);
    Start();  // a read that waited for a writer would never come back

    EXPECT_EQ(keeper.Row(1), (SlotRow{"", "2024/05/06 09:05", ""}));
    keeper.SetName(1, "typed");
    keeper.Stop();

    ASSERT_EQ(windows.Messages().size(), 2u);
    EXPECT_EQ(windows.Messages()[0], "error: " + SettingsPath() + " を読み込めませんでした。通常のファイルではありません。");
    EXPECT_TRUE(windows.Messages()[1].starts_with("plain: " + SettingsPath() + " に書き込めません")) << windows.Messages()[1];
    EXPECT_EQ(platform::KindOf(SettingsPath()), platform::EntryKind::Other);
}
#endif
