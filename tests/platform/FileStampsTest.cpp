/*
 * Sets a file's last-write time, reads it back exactly, and checks the error for a missing file.
 */
#include "platform/FileStamps.h"

#include <gtest/gtest.h>

#include "support/ErrorCheck.h"
#include "support/TempFolder.h"

TEST(SetLastWriteStamp, TheFileCarriesTheStampExactly)
{
    TempFolder folder;
    const std::string file = folder / "save.dat";
    WriteFile(file, "save");
    // A multiple of 100 ns, which Windows keeps too.
    const platform::FileStamp stamp{1700000123, 456789300};
    ASSERT_TRUE(platform::SetLastWriteStamp(file, stamp));
    EXPECT_EQ(platform::LastWriteStamp(file), stamp);
    EXPECT_EQ(ReadFile(file), "save");

    // An earlier time after a later one: the stamp must be able to go back, and the zero must
    // clear the nanoseconds set before.
    const platform::FileStamp older{946684800, 0};
    ASSERT_TRUE(platform::SetLastWriteStamp(file, older));
    EXPECT_EQ(platform::LastWriteStamp(file), older);
}

TEST(SetLastWriteStamp, AMissingFileIsReported)
{
    TempFolder folder;
    const auto set = platform::SetLastWriteStamp(folder / "none.dat", {1700000000, 0});
    ASSERT_FALSE(set);
    EXPECT_TRUE(IsError(set.error(), platform::Action::SetTime, folder / "none.dat", platform::ErrorCode::NotFound));
}
