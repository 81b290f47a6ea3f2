#include "platform/Paths.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

struct PathCase {
    const char* in;
    const char* withSlash;
    const char* withoutSlash;
    const char* folder;
    const char* name;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << '"' << c.in << '"'; }

class PathsTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathsTest, FollowTheOneSeparatorRule)
{
    const std::string in = NativePath(GetParam().in);
    EXPECT_EQ(platform::WithSlash(in), NativePath(GetParam().withSlash));
    EXPECT_EQ(platform::WithoutSlash(in), NativePath(GetParam().withoutSlash));
    EXPECT_EQ(platform::FolderOf(in), NativePath(GetParam().folder));
    EXPECT_EQ(platform::NameOf(in), NativePath(GetParam().name));
}

// Windows roots are up to three characters long ("C:\"): a path that short keeps its separator.
constexpr bool LongRoots = platform::MaxRootLength >= 3;

INSTANTIATE_TEST_SUITE_P(
    Cases, PathsTest,
    ::testing::Values(
        PathCase{"/games/vardo", "/games/vardo/", "/games/vardo", "/games", "vardo"},
        // a trailing separator: its folder is the path without it, its name empty
        PathCase{"/games/", "/games/", "/games", "/games", ""},
        // several: all of them
        PathCase{"/games//", "/games//", "/games", "/games", ""},
        PathCase{"/games", "/games/", "/games", "/", "games"},  // the root keeps its separator
        PathCase{"/", "/", "/", "/", ""},
        PathCase{"", "/", "", ".", ""},
        // no separator: the name stands in the working folder
        PathCase{"QUILPIK", "QUILPIK/", "QUILPIK", ".", "QUILPIK"},
        PathCase{"/a/", "/a/", LongRoots ? "/a/" : "/a", LongRoots ? "/a/" : "/a", ""},
        PathCase{"/a/b", "/a/b/", "/a/b", LongRoots ? "/a/" : "/a", "b"},
        // UTF-8 never hides a separator inside a character, unlike Shift-JIS, where
        // "表" and "ソ" end in the byte of "\"
        PathCase{"/表", "/表/", "/表", "/", "表"},
        PathCase{"/ゲーム/表/", "/ゲーム/表/", "/ゲーム/表", "/ゲーム/表", ""},
        PathCase{"/ゲーム/ソ/表", "/ゲーム/ソ/表/", "/ゲーム/ソ/表", "/ゲーム/ソ", "表"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

#ifdef _WIN32
TEST(WindowsPathsTest, ADriveRootKeepsItsSeparator)
{
    EXPECT_EQ(platform::WithSlash("C:\\Games"), "C:\\Games\\");
    EXPECT_EQ(platform::WithSlash("C:\\"), "C:\\");
    EXPECT_EQ(platform::WithoutSlash("C:\\"), "C:\\");
    EXPECT_EQ(platform::WithoutSlash("C:\\Sets"), "C:\\Sets");
    EXPECT_EQ(platform::WithoutSlash("C:\\Sets\\"), "C:\\Sets");
    EXPECT_EQ(platform::FolderOf("C:\\QUILPIK.EXE"), "C:\\");
    EXPECT_EQ(platform::FolderOf("C:\\Sets\\QUILPIK.INI"), "C:\\Sets");
}

TEST(WindowsPathsTest, ForwardSlashesSeparateToo)
{
    EXPECT_EQ(platform::WithSlash("C:/Games/"), "C:/Games/");
    EXPECT_EQ(platform::WithoutSlash("C:\\Sets/"), "C:\\Sets");
    EXPECT_EQ(platform::FolderOf("C:\\Sets/セーブ/a.dat"), "C:\\Sets/セーブ");
    EXPECT_EQ(platform::NameOf("C:\\Sets/セーブ/a.dat"), "a.dat");
    EXPECT_EQ(platform::FolderOf("C:/a.dat"), "C:/");
}
#endif
