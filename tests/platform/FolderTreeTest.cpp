/*
 * Runs the folder listing and the folder removal on real trees built in a temporary folder. The
 * listing gives files named relative to the folder asked about, together with their sizes, or an
 * error whose code tells why there is no list. The removal is judged by what is left on disk
 * afterwards, both inside the tree and beside it. The link tests are built only where the platform
 * is not Windows.
 */
#include "platform/FolderTree.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

using platform::ErrorCode;

namespace {

// Keyed by name, so a comparison does not depend on the order in which the listing meets the
// files. Two entries of one name would collapse into one here.
std::map<std::string, std::uint64_t> BySize(const std::vector<platform::TreeFile>& files)
{
    std::map<std::string, std::uint64_t> sizes;
    for (const platform::TreeFile& file : files)
        sizes[file.name] = file.size;
    return sizes;
}

}  // namespace

TEST(FilesUnder, ListsEveryFileBelowWithItsSizeAndSlashes)
{
    TempFolder folder;
    WriteFile(folder / "top.txt", "1");
    WriteFile(folder / "machines/a1/records/0001.txt", "12");
    WriteFile(folder / "machines/a1/saves/ff.dat", std::string(70000, 's'));
    WriteFile(folder / "machines/セーブ/x y.dat", "");
    // A folder without files adds nothing to the list: the expected map has no entry for it.
    std::filesystem::create_directories(FsPath(folder / "machines/empty"));
    const auto files = platform::FilesUnder(folder.Path(), 100);
    ASSERT_TRUE(files);
    const std::map<std::string, std::uint64_t> expected = {{"top.txt", 1},
                                                           {"machines/a1/records/0001.txt", 2},
                                                           {"machines/a1/saves/ff.dat", 70000},
                                                           {"machines/セーブ/x y.dat", 0}};
    EXPECT_EQ(BySize(*files), expected);
}

TEST(FilesUnder, RefusesAMissingFolderAFileAndTooManyFiles)
{
    TempFolder folder;
    WriteFile(folder / "file", "x");
    WriteFile(folder / "many/1", "");
    WriteFile(folder / "many/2", "");
    // The third file lies one folder deeper. With the folder "3" not counted, "many" holds 3
    // files, so a limit of 3 still passes and a limit of 2 is too small.
    WriteFile(folder / "many/3/4", "");

    const auto missing = platform::FilesUnder(folder / "none", 100);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ErrorCode::NotFound);
    const auto file = platform::FilesUnder(folder / "file", 100);
    ASSERT_FALSE(file);
    EXPECT_EQ(file.error().code, ErrorCode::NotAFolder);
    EXPECT_TRUE(platform::FilesUnder(folder / "many", 3));
    const auto tooMany = platform::FilesUnder(folder / "many", 2);
    ASSERT_FALSE(tooMany);
    EXPECT_EQ(tooMany.error().code, ErrorCode::TooLarge);
}

TEST(RemoveFolderTree, RemovesEverythingBelowAndAFolderThatIsNotThereIsNoFailure)
{
    TempFolder folder;
    WriteFile(folder / "work/in/machines/a/records/1.txt", "1");
    WriteFile(folder / "work/out/x.dat", "2");
    WriteFile(folder / "kept.txt", "3");
    ASSERT_TRUE(platform::RemoveFolderTree(folder / "work"));
    EXPECT_FALSE(std::filesystem::exists(FsPath(folder / "work")));
    EXPECT_EQ(ReadFile(folder / "kept.txt"), "3");
    // The folder is gone by now, and removing it again still counts as success.
    EXPECT_TRUE(platform::RemoveFolderTree(folder / "work"));
}

#ifndef _WIN32
TEST(RemoveFolderTree, RemovesALinkInsideNotWhatItLeadsTo)
{
    TempFolder folder;
    TempFolder outside;
    WriteFile(outside / "keep/save.dat", "save");
    WriteFile(folder / "work/file", "x");
    // The link stands inside the tree to be removed. A removal that went through it would delete
    // save.dat in the other folder.
    std::filesystem::create_directory_symlink(FsPath(outside / "keep"), FsPath(folder / "work/away"));
    ASSERT_TRUE(platform::RemoveFolderTree(folder / "work"));
    EXPECT_EQ(ReadFile(outside / "keep/save.dat"), "save");
}

// A link inside could lead a listing out of the folder, or round in circles.
TEST(FilesUnder, NeitherListsNorFollowsLinks)
{
    TempFolder folder;
    TempFolder outside;
    WriteFile(outside / "secret.txt", "secret");
    WriteFile(folder / "inside/kept.txt", "kept");
    std::filesystem::create_symlink(FsPath(outside / "secret.txt"), FsPath(folder / "inside/link.txt"));
    std::filesystem::create_directory_symlink(FsPath(outside.Path()), FsPath(folder / "away"));
    std::filesystem::create_directory_symlink(FsPath(folder.Path()), FsPath(folder / "inside/loop"));
    const auto files = platform::FilesUnder(folder.Path(), 100);
    ASSERT_TRUE(files);
    // Only the regular file is left, with the 4 bytes of "kept". Neither the file link nor the two
    // folder links appear under their own names.
    EXPECT_EQ(BySize(*files), (std::map<std::string, std::uint64_t>{{"inside/kept.txt", 4}}));
}
#endif
