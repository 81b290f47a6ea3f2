// The project's own profile-file code held against the Windows profile API
// (GetPrivateProfileStringA, WritePrivateProfileStringA) on the same files in code page 932.
// The A functions take the file's bytes in the ANSI code page, so the test needs code page
// 932 as the ANSI code page: under Wine, run it with LC_ALL=ja_JP.UTF-8 (LANG alone does not
// change Wine's code page when the C library lacks that locale); CMake sets that for it.
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/ProfileFile.h"
#include "support/ErrorCheck.h"
#include "support/TempFolder.h"

namespace {

constexpr const char* Missing = "<missing>";

std::optional<std::string> WindowsRead(const std::string& file, const std::string& section,
                                       const std::string& key)
{
    char buffer[1024];
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), Missing, buffer,
                                                  sizeof buffer, file.c_str());
    const std::string value(buffer, length);
    if (value == Missing)
        return std::nullopt;
    return value;
}

// The profile API takes ANSI paths here: a folder name in code page 932 would do too, but
// the temporary folder's name is plain ASCII.
class ProfileApi : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (GetACP() != 932)
            GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 932 (under Wine: LC_ALL=ja_JP.UTF-8)";
    }
    TempFolder folder;
};

struct ReadCase {
    const char* name;
    std::string content;
    std::string section;
    std::string key;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ProfileApiRead : public ProfileApi, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileApiRead, ReadsAsWindowsReads)
{
    const ReadCase& c = GetParam();
    const std::string file = folder / "test.ini";
    WriteFile(file, c.content);
    EXPECT_EQ(platform::FindProfileValue(c.content, c.section, c.key), WindowsRead(file, c.section, c.key));
    EXPECT_EQ(platform::ReadProfileValue(file, c.section, c.key).value(), WindowsRead(file, c.section, c.key));
}

// Code page 932 bytes; some second bytes are "\", "]" or "[".
#define HYO "\x95\x5C"  // 表
#define ZO "\x83\x5D"   // ゾ
#define URU "\x89\x5B"  // 閏
#define A_KATA "\x83\x41"   // ア
#define DI_KATA "\x83\x61"  // ヂ

const ReadCase readCases[] = {
    {"Plain", "[P1]\r\nName=Quil\r\nComment=c\r\n", "P1", "Comment"},
    {"SpacesAroundEverything", "  [ P1 ]  \r\n  Name  =  two words  \r\n", "P1", "Name"},
    {"SpacesInTheAskedNames", "[P1]\r\nName=x\r\n", " P1 ", " Name "},
    {"TabsAroundTheValue", "[P1]\r\nName=\tx\t\r\n", "P1", "Name"},
    {"DoubleQuotes", "[P1]\r\nName=\"quoted value\"\r\n", "P1", "Name"},
    {"SingleQuotes", "[P1]\r\nName='quoted'\r\n", "P1", "Name"},
    {"QuotesWithSpacesInside", "[P1]\r\nName=\" spaced \"\r\n", "P1", "Name"},
    {"UnbalancedQuote", "[P1]\r\nName=\"open\r\n", "P1", "Name"},
    {"MixedQuotes", "[P1]\r\nName=\"mixed'\r\n", "P1", "Name"},
    // Values stored inside one more pair of quotes, as the program stores texts whose ends
    // a read would trim or unquote.
    {"QuotedQuotesAndBlanks", "[P1]\r\nName=\" \"quoted\" \"\r\n", "P1", "Name"},
    {"QuotedQuotes", "[P1]\r\nName=\"\"a\"\"\r\n", "P1", "Name"},
    {"QuotedSingleQuotes", "[P1]\r\nName=\"'a'\"\r\n", "P1", "Name"},
    {"QuotedTrailingBlank", "[P1]\r\nName=\"a \"\r\n", "P1", "Name"},
    {"QuotesInside", "[P1]\r\nName=a \"b\" c\r\n", "P1", "Name"},
    {"CaseOfSectionAndKey", "[p1]\r\nnAmE=x\r\n", "P1", "NAME"},
    {"MissingKey", "[P1]\r\nName=x\r\n", "P1", "Comment"},
    {"MissingSection", "[P1]\r\nName=x\r\n", "P2", "Name"},
    {"EmptyValue", "[P1]\r\nName=\r\n", "P1", "Name"},
    {"KeyInTheSecondOfTwoSectionsOfTheSameName",
     "[P1]\r\nName=first\r\n[P2]\r\nName=two\r\n[P1]\r\nName=second\r\nComment=later\r\n", "P1", "Comment"},
    {"KeyInBothSectionsOfTheSameName",
     "[P1]\r\nName=first\r\n[P2]\r\nName=two\r\n[P1]\r\nName=second\r\n", "P1", "Name"},
    {"DuplicateKeys", "[P1]\r\nName=first\r\nName=second\r\n", "P1", "Name"},
    {"CommentLine", "[P1]\r\n;Name=commented\r\nName=real\r\n", "P1", "Name"},
    {"LfEndings", "[P1]\nName=x\nComment=y\n", "P1", "Comment"},
    {"NoFinalLineBreak", "[P1]\r\nName=last", "P1", "Name"},
    {"EqualsInValue", "[P1]\r\nName=a=b\r\n", "P1", "Name"},
    {"DoubleByteNames", "[" HYO ZO "]\r\n" URU "=" HYO "\r\n", HYO ZO, URU},
    {"DoubleByteValueEndingInBackslashByte", "[P1]\r\nName=" HYO "\r\n", "P1", "Name"},
    {"SecondByteThatLooksLikeALetter", "[P1]\r\n" A_KATA "=a\r\n" DI_KATA "=b\r\n", "P1", DI_KATA},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileApiRead, ::testing::ValuesIn(readCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WriteCase {
    const char* name;
    std::string content;
    std::string section;
    std::string key;
    std::string value;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class ProfileApiWrite : public ProfileApi, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileApiWrite, LeavesWhatWindowsLeaves)
{
    const WriteCase& c = GetParam();
    const std::string ours = folder / "ours.ini";
    const std::string theirs = folder / "theirs.ini";
    if (!c.content.empty()) {
        WriteFile(ours, c.content);
        WriteFile(theirs, c.content);
    }
    ASSERT_TRUE(Succeeded(platform::WriteProfileValue(ours, c.section, c.key, c.value)));
    ASSERT_TRUE(WritePrivateProfileStringA(c.section.c_str(), c.key.c_str(), c.value.c_str(),
                                           theirs.c_str()));
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, theirs.c_str());  // flush the cache
    EXPECT_EQ(ReadFile(ours), ReadFile(theirs));
    EXPECT_EQ(platform::ReadProfileValue(ours, c.section, c.key).value(), WindowsRead(theirs, c.section, c.key));
}

const WriteCase writeCases[] = {
    {"NewFile", "", "P1", "Name", "Quil"},
    {"ChangeAValue", "[P1]\r\nName=old\r\nComment=c\r\n", "P1", "Name", "new"},
    {"NewKeyInASection", "[P1]\r\nName=x\r\n[P2]\r\nName=y\r\n", "P1", "Comment", "c"},
    {"NewSection", "[P1]\r\nName=x\r\n", "P2", "Name", "y"},
    {"CaseOfTheExistingNamesIsKept", "[p1]\r\nname=old\r\n", "P1", "NAME", "new"},
    {"DoubleByteValue", "[P1]\r\nName=x\r\n", "P1", "Name", HYO ZO URU},
    {"DoubleByteSection", "[" HYO ZO "]\r\nName=x\r\n", HYO ZO, "Name", "y"},
    {"ValueWithSpaces", "[P1]\r\nName=x\r\n", "P1", "Name", "two words"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileApiWrite, ::testing::ValuesIn(writeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A difference kept on purpose: a stored value never carries a line break, so our writer
// turns CR and LF into spaces, where Windows writes them into the file as they are (and the
// next read then sees only the part before the break).
TEST_F(ProfileApi, LineBreaksInAValueBecomeSpacesInOursOnly)
{
    const std::string ours = folder / "ours.ini";
    const std::string theirs = folder / "theirs.ini";
    ASSERT_TRUE(platform::WriteProfileValue(ours, "P1", "Comment", "one\r\ntwo"));
    ASSERT_TRUE(WritePrivateProfileStringA("P1", "Comment", "one\r\ntwo", theirs.c_str()));
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, theirs.c_str());
    EXPECT_EQ(ReadFile(ours), "[P1]\r\nComment=one  two\r\n");
    EXPECT_EQ(ReadFile(theirs), "[P1]\r\nComment=one\r\ntwo\r\n");
    EXPECT_EQ(WindowsRead(theirs, "P1", "Comment"), "one");
}

}  // namespace
