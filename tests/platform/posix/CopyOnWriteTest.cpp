#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "support/ErrorCheck.h"
#include "support/LoopMount.h"
#include "support/TempFolder.h"

namespace {

// Whether the file has data and all of it is shared with another file (a clone's extents).
bool SharesAllItsData(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    constexpr unsigned MaxExtents = 64;
    std::vector<std::uint64_t> buffer((sizeof(fiemap) + MaxExtents * sizeof(fiemap_extent)) / sizeof(std::uint64_t) + 1);
    auto* map = reinterpret_cast<fiemap*>(buffer.data());
    map->fm_length = FIEMAP_MAX_OFFSET;
    map->fm_flags = FIEMAP_FLAG_SYNC;
    map->fm_extent_count = MaxExtents;
    const bool mapped = ::ioctl(fd, FS_IOC_FIEMAP, map) == 0;
    ::close(fd);
    if (!mapped || map->fm_mapped_extents == 0)
        return false;
    for (unsigned i = 0; i < map->fm_mapped_extents; ++i) {
        if (!(map->fm_extents[i].fe_flags & FIEMAP_EXTENT_SHARED))
            return false;
    }
    return true;
}

class CopyOnWrite : public testing::TestWithParam<const char*> {};

}  // namespace

// On a copy-on-write file system a copy shares the save's data instead of writing it again,
// and is still a copy of its own: the save's later changes do not reach it.
TEST_P(CopyOnWrite, ACopySharesTheDataAndStaysACopyOfItsOwn)
{
    TempFolder folder;
    const LoopMount disk(folder / "image", folder / "disk", GetParam());
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    const std::string source = folder / "disk/slot/Vardsave.dat";
    const std::string target = folder / "disk/game/Vardsave.dat";
    const std::string save = Pattern(4 << 20);
    WriteFile(source, save);
    WriteFile(target, "the old save");
    SetLastWriteTime(source, 1700000000, 250000000);

    ASSERT_TRUE(Succeeded(platform::CopyFileReplacing(source, target)));

    EXPECT_TRUE(SharesAllItsData(target));
    EXPECT_EQ(ReadFile(target), save);
    EXPECT_EQ(platform::LastWriteStamp(target), platform::LastWriteStamp(source));

    std::fstream(FsPath(source), std::ios::in | std::ios::out | std::ios::binary).write("changed", 7);
    EXPECT_EQ(ReadFile(target), save);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, CopyOnWrite, testing::Values("btrfs", "xfs"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Where the copy is no clone, a sparse file's holes stay holes: the copy takes the blocks
// that hold data, and reads back the same, zeros in the holes.
TEST(SparseCopy, HolesStayHoles)
{
    TempFolder folder;
    const std::string source = folder / "slot/Vardsave.dat";
    const std::string target = folder / "set/Vardsave.dat";
    const std::string start = Pattern(64 * 1024, 1);
    const std::string end = Pattern(4 * 1024, 2);
    WriteFile(source, "");
    WriteFile(target, "the old save");
    const int fd = ::open(source.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, start.data(), start.size(), 0), static_cast<ssize_t>(start.size()));
    ASSERT_EQ(::pwrite(fd, end.data(), end.size(), off_t{256} << 20), static_cast<ssize_t>(end.size()));
    ASSERT_EQ(::ftruncate(fd, (off_t{512} << 20) + 1), 0);  // and a hole at the end
    ::close(fd);

    ASSERT_TRUE(Succeeded(platform::CopyFileReplacing(source, target)));

    struct stat copy{};
    ASSERT_EQ(::stat(target.c_str(), &copy), 0);
    EXPECT_EQ(copy.st_size, (off_t{512} << 20) + 1);
    EXPECT_LT(copy.st_blocks * 512, 1 << 20);
    EXPECT_TRUE(platform::SameContent(source, target));
}
