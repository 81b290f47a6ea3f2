#include <gtest/gtest.h>

#include "core/Places.h"

struct PathCase {
    const char* in;
    const char* withSlash;
    const char* withoutSlash;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << '"' << c.in << '"'; }

class SlashTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(SlashTest, AddsOrDropsOnlyTheFinalSeparator)
{
    EXPECT_EQ(WithSlash(GetParam().in), GetParam().withSlash);
    EXPECT_EQ(WithoutSlash(GetParam().in), GetParam().withoutSlash);
}

INSTANTIATE_TEST_SUITE_P(Paths, SlashTest,
                         ::testing::Values(PathCase{"/games", "/games/", "/games"},
                                           PathCase{"/games/", "/games/", "/games"},
                                           PathCase{"/", "/", "/"},  // the root keeps its separator
                                           PathCase{"", "/", ""},
                                           PathCase{"/a/", "/a/", "/a"},
                                           // UTF-8 never hides a separator inside a character
                                           PathCase{"/表", "/表/", "/表"},
                                           PathCase{"/ゲーム/表/", "/ゲーム/表/", "/ゲーム/表"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(SettingsPathTest, ReplacesOrAddsTheExtension)
{
    EXPECT_EQ(SettingsPathFor("/opt/quilpik/QUILPIK"), "/opt/quilpik/QUILPIK.INI");
    EXPECT_EQ(SettingsPathFor("/opt/quilpik/QUILPIK.EXE"), "/opt/quilpik/QUILPIK.INI");
    EXPECT_EQ(SettingsPathFor("/opt/quil.pik/QUILPIK"), "/opt/quil.pik/QUILPIK.INI");
}

TEST(PlacesTest, SlotsLiveInNumberedFoldersBesideTheProgram)
{
    const Places places{"/games/vardo/", "/opt/quilpik/"};
    EXPECT_EQ(places.GameSaveFile(), "/games/vardo/Vardsave.dat");
    EXPECT_EQ(places.GameExe(), "/games/vardo/JPvard.exe");
    EXPECT_EQ(places.SlotFolder(1), "/opt/quilpik/1");
    EXPECT_EQ(places.SlotFile(8), "/opt/quilpik/8/Vardsave.dat");
    EXPECT_EQ(SlotFileIn("/media/set/", 3), "/media/set/3/Vardsave.dat");
}
