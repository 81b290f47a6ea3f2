#include <gtest/gtest.h>

#include "core/Places.h"
#include "platform/Paths.h"

// A path written with "/" in the platform's own spelling.
static std::string Native(std::string path)
{
    for (char& c : path)
        if (c == '/')
            c = platform::PathSeparator;
    return path;
}

struct PathCase {
    const char* in;
    const char* withSlash;
    const char* withoutSlash;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << '"' << c.in << '"'; }

class SlashTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(SlashTest, AddsOrDropsOnlyTheFinalSeparator)
{
    EXPECT_EQ(WithSlash(Native(GetParam().in)), Native(GetParam().withSlash));
    EXPECT_EQ(WithoutSlash(Native(GetParam().in)), Native(GetParam().withoutSlash));
}

INSTANTIATE_TEST_SUITE_P(Paths, SlashTest,
                         ::testing::Values(PathCase{"/games", "/games/", "/games"},
                                           PathCase{"/games/", "/games/", "/games"},
                                           PathCase{"/", "/", "/"},  // the root keeps its separator
                                           PathCase{"", "/", ""},
                                           // no longer than the longest root ("C:\\" on Windows): kept whole
                                           PathCase{"/a/", "/a/", platform::MaxRootLength >= 3 ? "/a/" : "/a"},
                                           // UTF-8 never hides a separator inside a character
                                           PathCase{"/表", "/表/", "/表"},
                                           PathCase{"/ゲーム/表/", "/ゲーム/表/", "/ゲーム/表"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(SettingsPathTest, ReplacesOrAddsTheExtension)
{
    EXPECT_EQ(SettingsPathFor(Native("/opt/quilpik/QUILPIK")), Native("/opt/quilpik/QUILPIK.INI"));
    EXPECT_EQ(SettingsPathFor(Native("/opt/quilpik/QUILPIK.EXE")), Native("/opt/quilpik/QUILPIK.INI"));
    EXPECT_EQ(SettingsPathFor(Native("/opt/quil.pik/QUILPIK")), Native("/opt/quil.pik/QUILPIK.INI"));
}

TEST(PlacesTest, SlotsLiveInNumberedFoldersBesideTheProgram)
{
    const Places places{Native("/games/vardo/"), Native("/opt/quilpik/")};
    EXPECT_EQ(places.GameSaveFile(), Native("/games/vardo/Vardsave.dat"));
    EXPECT_EQ(places.GameExe(), Native("/games/vardo/JPvard.exe"));
    EXPECT_EQ(places.SlotFolder(1), Native("/opt/quilpik/1"));
    EXPECT_EQ(places.SlotFile(8), Native("/opt/quilpik/8/Vardsave.dat"));
    EXPECT_EQ(SlotFileIn(Native("/media/set/"), 3), Native("/media/set/3/Vardsave.dat"));
}
