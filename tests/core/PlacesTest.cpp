/*
 * Pins down path building as plain string comparisons: the settings file's path follows from the
 * program's, and save paths from a base folder plus a slot number.
 */
#include <gtest/gtest.h>

#include "core/Places.h"
#include "support/TempFolder.h"

TEST(SettingsPathTest, ReplacesOrAddsTheExtension)
{
    EXPECT_EQ(SettingsPathFor(NativePath("/opt/quilpik/QUILPIK")), NativePath("/opt/quilpik/QUILPIK.INI"));
    EXPECT_EQ(SettingsPathFor(NativePath("/opt/quilpik/QUILPIK.EXE")), NativePath("/opt/quilpik/QUILPIK.INI"));
    // The dot in the folder name starts no extension; cutting at the path's last dot would give
    // /opt/quil.INI.
    EXPECT_EQ(SettingsPathFor(NativePath("/opt/quil.pik/QUILPIK")), NativePath("/opt/quil.pik/QUILPIK.INI"));
}

TEST(PlacesTest, SlotsLiveInNumberedFoldersBesideTheProgram)
{
    // Both folders end in a slash, which the joined paths below must not double.
    const Places places{NativePath("/games/vardo/"), NativePath("/opt/quilpik/")};
    EXPECT_EQ(places.GameSaveFile(), NativePath("/games/vardo/Vardsave.dat"));
    EXPECT_EQ(places.GameExe(), NativePath("/games/vardo/JPvard.exe"));
    EXPECT_EQ(places.SlotFolder(1), NativePath("/opt/quilpik/1"));
    EXPECT_EQ(places.SlotFile(8), NativePath("/opt/quilpik/8/Vardsave.dat"));
    EXPECT_EQ(SlotFileIn(NativePath("/media/set/"), 3), NativePath("/media/set/3/Vardsave.dat"));
}
