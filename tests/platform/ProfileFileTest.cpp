/*
 * Checks the reading and writing of INI text at three levels. The tables drive the functions that
 * work on content in memory: one finds a value, the other returns the whole new content with one
 * entry changed. The profile object takes many sets and must end with the same text as single
 * writes would. The last tests go through real files, where a missing file reads as no value and a
 * failed write must leave what is there untouched. Content is handled as code page 932 bytes, so
 * many cases place a bracket or backslash byte inside a double-byte character.
 */
#include "platform/ProfileFile.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/ErrorCheck.h"
#include "support/TempFolder.h"

namespace {

using platform::FindProfileValue;
using platform::ReadProfileValue;
using platform::SetProfileValue;
using platform::WriteProfileValue;

// Code page 932 bytes. The second byte of some double-byte characters is "[", "]" or "\".
#define HYO "\x95\x5C"       // 表
// These are macros so that they join with the literals beside them. Escapes are converted before
// literals are joined, so a following letter such as "C" cannot become a further digit of the hex
// escape.
#define ZO "\x83\x5D"        // ゾ, second byte "]"
#define URU "\x89\x5B"       // 閏, second byte "["
#define A_KATA "\x83\x41"    // ア, second byte "A"
// Has the same first byte as A_KATA, and the second bytes 0x41 and 0x61 differ just as "A" and "a"
// do. Folding case byte by byte would take the two characters for one name.
#define DI_KATA "\x83\x61"   // ヂ, second byte "a"
#define HALF_AIU "\xB1\xB2\xB3"  // ｱｲｳ, single bytes

// One lookup in a content given byte for byte, with the line endings spelled out because they are
// part of what is tested.
struct ReadCase {
    const char* name;
    std::string content;
    std::string section;
    std::string key;
    // nullopt means that there is no such entry. An empty string means that the entry is there
    // with an empty value, so the two must not be mixed up.
    std::optional<std::string> expected;
};

// GoogleTest finds this by the argument's type and uses it to show the parameter, so a failure
// names the case instead of dumping the struct.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsTheValueAsWindowsReadsIt)
{
    const ReadCase& c = GetParam();
    EXPECT_EQ(FindProfileValue(c.content, c.section, c.key), c.expected);
}

// The first section of a name decides, even when it lacks the key and a later one of the same name
// has it. In the same way the first line of a key decides: " Name " without "=" hides a later
// "Name=Bob". Blanks go from a value's ends first, then one pair of matching quotes, so "  Bob "
// in quotes keeps its inner blanks. A header needs a closing bracket that is a character of its
// own; without one the line is no header, and the lines after it stay in the section before.
const ReadCase readCases[] = {
    {"Plain", "[P1]\r\nName=Bob\r\n", "P1", "Name", "Bob"},
    {"EmptyContent", "", "P1", "Name", std::nullopt},
    {"EmptyValue", "[P1]\r\nName=\r\n", "P1", "Name", ""},
    {"BlanksAroundKeyAndValue", "[P1]\r\n  Name \t=\t Bob  Smith \t\r\n", "P1", "Name",
     "Bob  Smith"},
    {"BlanksAroundHeaderAndSectionName", " \t[ P1 \t]  \r\nName=Bob\r\n", "P1", "Name", "Bob"},
    {"RequestedNamesTrimmed", "[P1]\r\nName=Bob\r\n", " P1\t", "\tName ", "Bob"},
    {"TextAfterHeader", "[P1] ; slot one\r\nName=Bob\r\n", "P1", "Name", "Bob"},
    {"DoubleQuotesKeepInnerBlanks", "[P1]\r\nName= \"  Bob \" \r\n", "P1", "Name", "  Bob "},
    {"SingleQuotes", "[P1]\r\nName='Bob'\r\n", "P1", "Name", "Bob"},
    {"MismatchedQuotesStay", "[P1]\r\nName=\"Bob'\r\n", "P1", "Name", "\"Bob'"},
    {"LoneQuoteStays", "[P1]\r\nName=\"\r\n", "P1", "Name", "\""},
    {"EmptyQuotes", "[P1]\r\nName=\"\"\r\n", "P1", "Name", ""},
    {"InnerQuotesStay", "[P1]\r\nName=say \"hi\"\r\n", "P1", "Name", "say \"hi\""},
    {"OnlyTheOuterQuotesGo", "[P1]\r\nName=\"a\" and \"b\"\r\n", "P1", "Name", "a\" and \"b"},
    {"EqualsInValue", "[P1]\r\nName=a=b\r\n", "P1", "Name", "a=b"},
    {"SectionAndKeyIgnoreCase", "[p1]\r\nNAME=Bob\r\n", "P1", "name", "Bob"},
    {"SecondByteOfDoubleByteNameNeverFolds", "[" A_KATA "]\r\nName=Bob\r\n", DI_KATA, "Name",
     std::nullopt},
    {"DoubleByteNameMatchesItself", "[" A_KATA "]\r\n" A_KATA "=Bob\r\n", A_KATA, A_KATA, "Bob"},
    {"MissingSection", "[P1]\r\nName=Bob\r\n", "P2", "Name", std::nullopt},
    {"MissingKey", "[P1]\r\nName=Bob\r\n", "P1", "Comment", std::nullopt},
    {"KeyOfAnotherSection", "[P1]\r\nName=Bob\r\n[P2]\r\nComment=Hi\r\n", "P1", "Comment",
     std::nullopt},
    {"KeyNameIsNotAPrefix", "[P1]\r\nNames=Bob\r\n", "P1", "Name", std::nullopt},
    {"FirstOfDuplicateSections",
     "[P1]\r\nName=First\r\n[P2]\r\nName=Two\r\n[P1]\r\nName=Second\r\n", "P1", "Name", "First"},
    {"DuplicateSectionIsNotMerged", "[P1]\r\nName=First\r\n[P1]\r\nComment=Late\r\n", "P1",
     "Comment", std::nullopt},
    {"FirstOfDuplicateKeys", "[P1]\r\nName=First\r\nname=Second\r\n", "P1", "Name", "First"},
    {"KeyBeforeAnySectionBelongsToNone", "Name=Loose\r\n[P1]\r\nComment=Hi\r\n", "P1", "Name",
     std::nullopt},
    {"CommentLineIsNoKey", "[P1]\r\n;Name=Old\r\n  ; Name=Older\r\nName=Bob\r\n", "P1", "Name",
     "Bob"},
    {"CommentedKeyOnly", "[P1]\r\n;Name=Old\r\n", "P1", "Name", std::nullopt},
    {"LineWithoutEqualsHasNoValue", "[P1]\r\nName\r\n", "P1", "Name", std::nullopt},
    {"LineWithoutEqualsHidesLaterKey", "[P1]\r\n Name \r\nName=Bob\r\n", "P1", "Name",
     std::nullopt},
    {"StrayLineSkipped", "[P1]\r\nstray text\r\nName=Bob\r\n", "P1", "Name", "Bob"},
    {"CrOnly", "[P0]\rName=Zero\r[P1]\rName=Bob\rComment=Hi\r", "P1", "Comment", "Hi"},
    {"LfOnly", "[P0]\nName=Zero\n[P1]\nName=Bob\nComment=Hi\n", "P1", "Comment", "Hi"},
    {"MixedEndings", "[P0]\nName=Zero\r[P1]\r\nName=Bob\rComment=Hi\n", "P1", "Comment", "Hi"},
    {"LastLineWithoutEnding", "[P1]\r\nName=Bob", "P1", "Name", "Bob"},
    {"BlankLinesInSection", "[P1]\r\n\r\n \t\r\nName=Bob\r\n", "P1", "Name", "Bob"},
    {"HeaderWithBracketAsSecondByte", "[" ZO "]\r\nName=Bob\r\n", ZO, "Name", "Bob"},
    {"HeaderWithBracketsAndYenAsSecondBytes", "[" HYO URU ZO "]\r\nName=Bob\r\n", HYO URU ZO,
     "Name", "Bob"},
    {"HeaderWithoutClosingBracketIsNoSection", "[P1]\r\nName=Bob\r\n[P2\r\nComment=Hi\r\n", "P2",
     "Comment", std::nullopt},
    {"LinesAfterBrokenHeaderStayInSection", "[P1]\r\nName=Bob\r\n[P2\r\nComment=Hi\r\n", "P1",
     "Comment", "Hi"},
    {"DoubleByteBracketDoesNotCloseHeader", "[P1]\r\n[P2" ZO "\r\nComment=Hi\r\n", "P1", "Comment",
     "Hi"},
    {"YenAsSecondByteEndsValue", "[P1]\r\nName=" HYO "\r\nComment=Hi\r\n", "P1", "Name", HYO},
    {"YenAsSecondByteInQuotes", "[P1]\r\nName=\"" HYO "\"\r\n", "P1", "Name", HYO},
    {"HalfWidthKatakana", "[P1]\r\nComment=" HALF_AIU " " HYO "\r\n", "P1", "Comment",
     HALF_AIU " " HYO},
};

// The case's name becomes part of the test's name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileRead, testing::ValuesIn(readCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Holds the whole content before and after one set. Comparing all of it also catches changes
// outside the entry.
struct WriteCase {
    const char* name;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

// Looks at the result twice: as bytes against the expected content, then through the reader, so
// that writer and reader cannot drift apart.
TEST_P(ProfileWrite, ChangesOnlyThatEntry)
{
    const WriteCase& c = GetParam();
    const std::string after = SetProfileValue(c.before, c.section, c.key, c.value);
    EXPECT_EQ(after, c.after);
    // A value has to fit on one line, so line breaks in it are written as blanks. Each CR and each
    // LF gives a blank of its own: "one\r\ntwo" comes back with two blanks between the words.
    std::string oneLine = c.value;
    for (char& ch : oneLine) {
        if (ch == '\r' || ch == '\n')
            ch = ' ';
    }
    EXPECT_EQ(FindProfileValue(after, c.section, c.key), oneLine);
}

// Every byte that is no part of the entry must survive a write.
const std::string untouchedHead =
    "; QuilPik " HYO "\r\n"
    "Loose=1\r\n"
    "[Other]\n"
    "  x = \"1\" \r"
    "odd line\r\n"
    "\r\n";
// Mixes all three line endings and holds a second "Name" under [P2], which a write to [P1] must
// not touch.
const std::string untouchedTail =
    "\r\n"
    "[P2]\r"
    "Name=" HYO HALF_AIU "\n"
    "; last\r\n"
    "\t\r\n";

// A replaced line keeps its place, its line ending and the key as the file spells it, but loses
// the blanks around key and value: "  name = Old  " becomes "name=New". A new key goes after the
// section's last line that is not blank, with comments and broken headers counting as lines. A new
// section goes to the end, after a line break if the last line lacks one. Added lines end in LF or
// CR if the file uses just that one, and in CRLF if the endings are mixed or there are none yet.
const WriteCase writeCases[] = {
    {"ReplaceKeepsEverythingElse",
     untouchedHead + "[P1]\r\n  name = Old  \r\nComment=Hi\r\n" + untouchedTail, "P1", "Name",
     "New", untouchedHead + "[P1]\r\nname=New\r\nComment=Hi\r\n" + untouchedTail},
    {"ReplaceKeepsTheLineEnding", "[P1]\r\nName=Old\nComment=Hi\r\n", "P1", "Name", "New",
     "[P1]\r\nName=New\nComment=Hi\r\n"},
    {"ReplaceLastLineWithoutEnding", "[P1]\r\nName=Old", "P1", "Name", "New", "[P1]\r\nName=New"},
    {"ReplaceQuotedValue", "[P1]\r\nName=\"Old\"\r\n", "P1", "Name", "New",
     "[P1]\r\nName=New\r\n"},
    {"ReplaceWithEmpty", "[P1]\r\nName=Old\r\n", "P1", "Name", "", "[P1]\r\nName=\r\n"},
    {"ReplaceMatchesCase", "[p1]\r\nNAME=Old\r\n", "P1", "Name", "New", "[p1]\r\nNAME=New\r\n"},
    {"ReplaceFirstOfDuplicates", "[P1]\r\nName=A\r\nName=B\r\n[p1]\r\nName=C\r\n", "P1", "Name",
     "New", "[P1]\r\nName=New\r\nName=B\r\n[p1]\r\nName=C\r\n"},
    {"ReplaceLineWithoutEquals", "[P1]\r\n Name \r\n", "P1", "Name", "New",
     "[P1]\r\nName=New\r\n"},
    {"ReplaceNotACommentedKey", "[P1]\r\n;Name=Old\r\nName=Old\r\n", "P1", "Name", "New",
     "[P1]\r\n;Name=Old\r\nName=New\r\n"},
    {"NewKeyAfterLastEntryBeforeBlankLines", "[P1]\r\nName=Bob\r\n\r\n \r\n[P2]\r\nName=Ann\r\n",
     "P1", "Comment", "Hi", "[P1]\r\nName=Bob\r\nComment=Hi\r\n\r\n \r\n[P2]\r\nName=Ann\r\n"},
    {"NewKeyAfterCommentInSection", "[P1]\r\nName=Bob\r\n; end\r\n\r\n[P2]\r\n", "P1", "Comment",
     "Hi", "[P1]\r\nName=Bob\r\n; end\r\nComment=Hi\r\n\r\n[P2]\r\n"},
    {"NewKeyInEmptySection", "[P1]\r\n\r\n[P2]\r\n", "P1", "Comment", "Hi",
     "[P1]\r\nComment=Hi\r\n\r\n[P2]\r\n"},
    {"NewKeyInFirstOfDuplicateSections", "[P1]\r\nName=Bob\r\n[P1]\r\nName=Ann\r\n", "P1",
     "Comment", "Hi", "[P1]\r\nName=Bob\r\nComment=Hi\r\n[P1]\r\nName=Ann\r\n"},
    {"NewKeyAtEndWithoutFinalLineBreak", "[P1]\r\nName=Bob", "P1", "Comment", "Hi",
     "[P1]\r\nName=Bob\r\nComment=Hi\r\n"},
    {"NewKeyAfterHeaderWithoutLineBreak", "[P1]", "P1", "Name", "Bob", "[P1]\r\nName=Bob\r\n"},
    {"NewKeyBesideBrokenHeader", "[P1]\r\n[P2\r\n", "P1", "Name", "Bob",
     "[P1]\r\n[P2\r\nName=Bob\r\n"},
    {"NewSectionAtEnd", "[P1]\r\nName=Bob\r\n", "P2", "Name", "Ann",
     "[P1]\r\nName=Bob\r\n[P2]\r\nName=Ann\r\n"},
    {"NewSectionWithoutFinalLineBreak", "[P1]\r\nName=Bob", "P2", "Name", "Ann",
     "[P1]\r\nName=Bob\r\n[P2]\r\nName=Ann\r\n"},
    {"NewSectionInEmptyFile", "", "P1", "Name", "Ann", "[P1]\r\nName=Ann\r\n"},
    {"NewSectionNamesTrimmed", "", " P1\t", " Name ", "Ann", "[P1]\r\nName=Ann\r\n"},
    {"KeyBeforeAnySectionIsNotUsed", "Name=Loose\r\n", "P1", "Name", "Ann",
     "Name=Loose\r\n[P1]\r\nName=Ann\r\n"},
    {"BrokenHeaderIsNoSection", "[P2\r\nName=Bob\r\n", "P2", "Name", "Ann",
     "[P2\r\nName=Bob\r\n[P2]\r\nName=Ann\r\n"},
    {"LfFileGetsLf", "[P1]\nName=Bob\n", "P1", "Comment", "Hi", "[P1]\nName=Bob\nComment=Hi\n"},
    {"LfFileNewSection", "[P1]\nName=Bob", "P2", "Name", "Ann", "[P1]\nName=Bob\n[P2]\nName=Ann\n"},
    {"CrFileGetsCr", "[P1]\rName=Bob\r", "P2", "Name", "Ann", "[P1]\rName=Bob\r[P2]\rName=Ann\r"},
    {"MixedFileGetsCrlf", "[P1]\nName=Bob\r", "P1", "Comment", "Hi",
     "[P1]\nName=Bob\rComment=Hi\r\n"},
    {"LineBreaksInValueBecomeSpaces", "[P1]\r\nComment=Old\r\n[P2]\r\n", "P1", "Comment",
     "one\r\ntwo\rthree\nfour", "[P1]\r\nComment=one  two three four\r\n[P2]\r\n"},
    {"LineBreakInNewValue", "", "P1", "Comment", "one\ntwo", "[P1]\r\nComment=one two\r\n"},
    {"YenAsSecondByteInValue", "[P1]\r\nName=Old\r\nComment=Hi\r\n", "P1", "Name", HYO "\x83\x5C",
     "[P1]\r\nName=" HYO "\x83\x5C\r\nComment=Hi\r\n"},
    {"BracketAsSecondByteInSectionName", "[" ZO "]\r\nName=Old\r\n", ZO, "Name", "New",
     "[" ZO "]\r\nName=New\r\n"},
    {"NewSectionWithBracketAsSecondByte", "[P1]\r\n", ZO, "Name", "New",
     "[P1]\r\n[" ZO "]\r\nName=New\r\n"},
};

// Named in the same way as the read cases, with the same need for unique names.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileWrite, testing::ValuesIn(writeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The way the settings file grows: each slot writes its name and then its comment.
TEST(ProfileWrites, SlotsBuildTheSettingsFile)
{
    // Each call takes the content the last one returned. The first starts from an empty text,
    // which has no line ending to follow, so the file gets CRLF.
    std::string content;
    for (const char* section : {"P1", "P2", "P3"}) {
        content = SetProfileValue(content, section, "Name", std::string("N") + section);
        content = SetProfileValue(content, section, "Comment", "");
    }
    // Section and key match without regard to case, so this fills the empty comment of P2 and
    // keeps the spelling "Comment" instead of adding a second key.
    content = SetProfileValue(content, "p2", "comment", HYO);
    EXPECT_EQ(content,
              "[P1]\r\nName=NP1\r\nComment=\r\n"
              "[P2]\r\nName=NP2\r\nComment=" HYO "\r\n"
              "[P3]\r\nName=NP3\r\nComment=\r\n");
}

// Many values set on one profile, put in when it is rebuilt: each where it would go had the
// file been written after every set.
TEST(ProfileTable, SetsGoWhereOneByOneWritesPutThem)
{
    // Holds the hard spots together: a section spelled in another case, a second section of the
    // same name, a blank line after the entries, and a last header without a line break. All
    // endings are LF, so the added lines must end in LF too.
    platform::Profile profile("; mine\n[p2]\nname = Old\n\n[Other]\nX=1\n[P2]\nName=Hidden\n[P1]");
    profile.Set("P1", "Name", "One");
    profile.Set("P2", "Name", "Two");
    // Goes right below the name in the first [p2], above the blank line. The second [P2] stays as
    // it is.
    profile.Set("P2", "Comment", "c2");
    profile.Set("P3", "Name", "Three");
    // Set after P3 has been started, yet it must land in [P1], above the new [P3].
    profile.Set("P1", "Comment", "c1");
    profile.Set("P3", "Comment", "c3");
    // P3 exists only through the sets above. This one must replace the value set there and keep
    // the first spelling, "Name".
    profile.Set("p3", "NAME", "Three again");
    EXPECT_EQ(profile.Content(),
              "; mine\n[p2]\nname=Two\nComment=c2\n\n[Other]\nX=1\n[P2]\nName=Hidden\n[P1]\nName=One\nComment=c1\n"
              "[P3]\nName=Three again\nComment=c3\n");
    // Lookups give the values that were set, not those first read, and still find entries that no
    // set has touched.
    EXPECT_EQ(profile.Find("P3", "Name"), "Three again");
    EXPECT_EQ(profile.Find("p2", "comment"), "c2");
    EXPECT_EQ(profile.Find("Other", "X"), "1");
}

// Setting a value equal to the one held does not count as a change, even if the section is spelled
// in another case. One differing value is enough to turn the mark on.
TEST(ProfileTable, ValuesSetAsTheFileHoldsThemChangeNothing)
{
    platform::Profile profile("[P1]\r\nName=Bob\r\nComment=\r\n");
    profile.Set("P1", "Name", "Bob");
    profile.Set("p1", "Comment", "");
    EXPECT_FALSE(profile.Changed());
    profile.Set("P1", "Name", "Ann");
    EXPECT_TRUE(profile.Changed());
}

// A file of nothing but line breaks: no line of it is a section or a key.
TEST(ProfileTable, BlankLinesOnlyGetSectionsAtTheEnd)
{
    // With LF as the only ending, the new section's lines end in LF as well. The blank lines all
    // stay in front of it.
    const std::string blank(100000, '\n');
    platform::Profile profile(blank);
    EXPECT_EQ(profile.Find("P1", "Name"), std::nullopt);
    profile.Set("P1", "Name", "Bob");
    EXPECT_EQ(profile.Content(), blank + "[P1]\nName=Bob\n");
}

// What a user typed comes back whole: ours and Windows' readers take blanks and one pair of
// quotes off a value's ends.
TEST(ProfileQuoting, ValuesComeBackAsGiven)
{
    // Covers blanks and tabs at either end, matching pairs of both quote marks, quotes at one end
    // only, a quote alone, the empty value, and a double-byte character beside a blank or inside
    // quotes.
    for (const std::string value : {" \"quoted\" ", "\"a\"", " a", "a ", "\ta", "'a'", "\"a", "a\"", "\"\"", "\"",
                                    "say \"hi\"", "plain", "", " ", HYO " ", "\"" HYO "\""}) {
        // The reader takes off just one outer pair, so a pair added here protects blanks and
        // quotes that belong to the value.
        const std::string written = SetProfileValue("", "P1", "Name", platform::QuotedProfileValue(value));
        EXPECT_EQ(FindProfileValue(written, "P1", "Name"), value) << written;
    }
    // Texts that read back as they are stay as they are, for the Windows program too.
    EXPECT_EQ(platform::QuotedProfileValue("say \"hi\""), "say \"hi\"");
    // A quote at one end only has no partner, so the reader leaves it and no pair has to be added.
    EXPECT_EQ(platform::QuotedProfileValue("\"a"), "\"a");
    // Without the added pair the reader would trim the leading blank.
    EXPECT_EQ(platform::QuotedProfileValue(" a"), "\" a\"");
}

TEST(ProfileFile, MissingFileReadsAsNothing)
{
    TempFolder folder;
    // A missing file is not an error: the result holds a value, and that value says there is no
    // entry.
    EXPECT_EQ(ReadProfileValue(folder / "QUILPIK.INI", "P1", "Name").value(), std::nullopt);
}

TEST(ProfileFile, WriteCreatesAMissingFile)
{
    TempFolder folder;
    const std::string path = folder / "QUILPIK.INI";
    ASSERT_TRUE(Succeeded(WriteProfileValue(path, "P1", "Name", HYO)));
    EXPECT_EQ(ReadFile(path), "[P1]\r\nName=" HYO "\r\n");
    // Reads back with the names in another case, through the file this time.
    EXPECT_EQ(ReadProfileValue(path, "p1", "NAME").value(), HYO);
}

TEST(ProfileFile, WriteChangesOneLineOfAnExistingFile)
{
    TempFolder folder;
    const std::string path = folder / "QUILPIK.INI";
    // The endings are LF and the last line has none. Both must survive the two writes, the second
    // of which works on what the first left on disk.
    WriteFile(path, "; mine\n[P1]\nName=Old\n[X]\nY=Z");
    ASSERT_TRUE(Succeeded(WriteProfileValue(path, "P1", "Name", "New")));
    ASSERT_TRUE(Succeeded(WriteProfileValue(path, "P1", "Comment", "Hi")));
    EXPECT_EQ(ReadFile(path), "; mine\n[P1]\nName=New\nComment=Hi\n[X]\nY=Z");
    EXPECT_EQ(ReadProfileValue(path, "X", "Y").value(), "Z");
}

TEST(ProfileFile, WriteBelowARegularFileFailsAndKeepsIt)
{
    TempFolder folder;
    const std::string blocker = folder / "blocker";
    // The folder part of this path is a regular file, so nothing can be created below it.
    const std::string path = folder / "blocker/QUILPIK.INI";
    WriteFile(blocker, "[P1]\r\nName=Bob\r\n");
    const auto written = WriteProfileValue(path, "P1", "Name", "Ann");
    EXPECT_FALSE(written);
    // The write begins with a temporary file in the target's folder, and that step fails here. The
    // error therefore names the folder part and not the INI path.
    EXPECT_TRUE(IsError(written, platform::Action::CreateTemporary, blocker));
    EXPECT_EQ(ReadFile(blocker), "[P1]\r\nName=Bob\r\n");
    // Reading below a regular file gives no entry, just as a missing file does.
    EXPECT_EQ(ReadProfileValue(path, "P1", "Name").value(), std::nullopt);
}

TEST(ProfileFile, WriteToAFolderFailsAndKeepsIt)
{
    TempFolder folder;
    const std::string path = folder / "QUILPIK.INI";
    // Makes a folder that bears the name of the settings file, with a file inside to show whether
    // it survives.
    WriteFile(folder / "QUILPIK.INI/inside", "kept");
    const auto written = WriteProfileValue(path, "P1", "Name", "Ann");
    EXPECT_FALSE(written);
    // Here the temporary file can be made, since the parent folder is there. The write gets as far
    // as putting it in place of the target, so this error names the path itself.
    EXPECT_TRUE(IsError(written, platform::Action::Replace, path, platform::ErrorCode::IsFolder));
    EXPECT_TRUE(std::filesystem::is_directory(FsPath(path)));
    EXPECT_EQ(ReadFile(folder / "QUILPIK.INI/inside"), "kept");
}

TEST(ProfileFile, WriteIntoAMissingFolderFails)
{
    TempFolder folder;
    const std::string path = folder / "missing/QUILPIK.INI";
    const auto written = WriteProfileValue(path, "P1", "Name", "Ann");
    EXPECT_FALSE(written);
    // Fails at the first step, as below a regular file, but with the code for a folder that is not
    // there.
    EXPECT_TRUE(IsError(written, platform::Action::CreateTemporary, folder / "missing",
                        platform::ErrorCode::NotFound));
    // The failed write must not have created the folder on its way.
    EXPECT_FALSE(std::filesystem::exists(FsPath(folder / "missing")));
}

}  // namespace
