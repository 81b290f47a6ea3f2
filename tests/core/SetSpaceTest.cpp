#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "SlotsFixture.h"
#include "platform/Files.h"
#include "support/LoopMount.h"

namespace fs = std::filesystem;

namespace {

constexpr off_t SparseSize = off_t{3} << 30;
constexpr std::size_t SparseData = 68 * 1024;  // in use: 64 KB at the start, 4 KB at 2 GB

// A save of 3 GB that has 68 KB in use, as the game leaves a save it grew and then cut down.
void WriteSparseSave(const std::string& path)
{
    fs::create_directories(FsPath(path).parent_path());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::string start = Pattern(64 * 1024, 1);
    const std::string middle = Pattern(4 * 1024, 2);
    EXPECT_EQ(::ftruncate(fd, SparseSize), 0);
    EXPECT_EQ(::pwrite(fd, start.data(), start.size(), 0), static_cast<ssize_t>(start.size()));
    EXPECT_EQ(::pwrite(fd, middle.data(), middle.size(), off_t{2} << 30), static_cast<ssize_t>(middle.size()));
    ::close(fd);
}

// The bytes the file's blocks take on its disk.
std::uint64_t BytesInUse(const std::string& path)
{
    struct stat info{};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return static_cast<std::uint64_t>(info.st_blocks) * 512;
}

// The piece of the file at offset, of the given size.
std::string PieceOf(const std::string& path, off_t offset, std::size_t size)
{
    std::string piece(size, '\0');
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    piece.resize(static_cast<std::size_t>(std::max<ssize_t>(::pread(fd, piece.data(), size, offset), 0)));
    ::close(fd);
    return piece;
}

}  // namespace

// The set's disk (an XFS of 320 MB) has far less room than the saves' sizes: what counts is
// the blocks the copies take.
class SetSpaceTest : public SlotsTest {
protected:
    void SetUp() override
    {
        disk.emplace(temp / "image", temp / "disk", "xfs");
        if (!disk->Mounted())
            GTEST_SKIP() << disk->Why();
    }
    void TearDown() override { disk.reset(); }

    void ExpectExportedSparseSave(const std::string& setSave)
    {
        EXPECT_EQ(platform::FileSize(setSave), static_cast<std::uint64_t>(SparseSize));
        EXPECT_LT(BytesInUse(setSave), std::uint64_t{1} << 20);
        EXPECT_EQ(PieceOf(setSave, 0, 64 * 1024), Pattern(64 * 1024, 1));
        EXPECT_EQ(PieceOf(setSave, off_t{2} << 30, 4 * 1024), Pattern(4 * 1024, 2));
        EXPECT_EQ(PieceOf(setSave, off_t{1} << 30, 4), std::string(4, '\0'));
    }

    std::optional<LoopMount> disk;
};

// Slots and set on one XFS: the copies are clones, which take no room at all.
TEST_F(SetSpaceTest, ClonesOnOneCopyOnWriteDiskTakeNoRoom)
{
    const std::string app = temp / "disk/app/";
    WriteSparseSave(app + "1/Vardsave.dat");
    WriteFile(app + "2/Vardsave.dat", Pattern(100 << 20, 3));
    ScriptedWindows onDisk;
    SlotKeeper keeper{onDisk, onDisk};
    ASSERT_EQ(keeper.Start(app + "QUILPIK"), SlotKeeper::Started::Yes);
    const std::string set = temp / "disk/sets/Backup";
    fs::create_directories(FsPath(set));

    keeper.Sets().Export(set);
    keeper.Sets().Export(temp / "disk/sets/Second");

    EXPECT_EQ(onDisk.Messages(), (std::vector<std::string>{"information: セーブファイルセットを書き出しました。",
                                                           "information: セーブファイルセットを書き出しました。"}));
    ExpectExportedSparseSave(set + "/1/Vardsave.dat");
    EXPECT_EQ(ReadFile(set + "/2/Vardsave.dat"), Pattern(100 << 20, 3));
}

// From another disk a sparse save takes the blocks it has in use, and its copy keeps its holes.
TEST_F(SetSpaceTest, ASparseSaveTakesTheBlocksItHasInUse)
{
    PutSlot(2, "two", At(2024, 1, 2, 8, 0));
    WriteSparseSave(SlotFile(1));
    Start();
    const std::string set = temp / "disk/sets/Backup";
    fs::create_directories(FsPath(set));

    keeper.Sets().Export(set);

    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"information: セーブファイルセットを書き出しました。"});
    ExpectExportedSparseSave(set + "/1/Vardsave.dat");
    EXPECT_EQ(ReadFile(set + "/2/Vardsave.dat"), "two");
}

// What the disk cannot hold is still refused before anything is copied.
TEST_F(SetSpaceTest, SavesThatDoNotFitAreRefusedWhole)
{
    PutSlot(1, Pattern(200 << 20, 4), At(2024, 1, 1, 8, 0));
    PutSlot(2, Pattern(200 << 20, 5), At(2024, 1, 2, 8, 0));
    Start();
    const std::string set = temp / "disk/sets/Backup";
    fs::create_directories(FsPath(set));

    keeper.Sets().Export(set);

    ASSERT_EQ(windows.Messages().size(), 1u);
    EXPECT_TRUE(windows.Messages()[0].ends_with("ディスクの空きが足りません。")) << windows.Messages()[0];
    EXPECT_FALSE(fs::exists(FsPath(set + "/1/Vardsave.dat")));
}

// Every copy is whole beside its target before the first old save goes, and the set's old
// saves go to the trash of the set's own disk, where they still take their room: two saves
// that fit one at a time but not together are refused before any copy.
TEST_F(SetSpaceTest, ReplacedSavesLeaveRoomForEveryCopyAtOnce)
{
    constexpr std::size_t Size = 70 << 20;
    const std::string set = temp / "disk/sets/Backup";
    WriteFile(set + "/1/Vardsave.dat", Pattern(Size, 6));
    WriteFile(set + "/2/Vardsave.dat", Pattern(Size, 7));
    PutSlot(1, Pattern(Size, 4), At(2024, 1, 1, 8, 0));
    PutSlot(2, Pattern(Size, 5), At(2024, 1, 2, 8, 0));
    Start();
    const auto free = platform::FreeSpace(set);
    ASSERT_TRUE(free && *free > Size && *free < 2 * Size) << "the disk's room does not make the case";

    keeper.Sets().Export(set);

    ASSERT_EQ(windows.Messages().size(), 1u);
    EXPECT_TRUE(windows.Messages()[0].ends_with("ディスクの空きが足りません。")) << windows.Messages()[0];
    // Compared whole, not printed: a difference of this size would take the test's memory.
    EXPECT_TRUE(ReadFile(set + "/1/Vardsave.dat") == Pattern(Size, 6)) << "the set's slot 1 was replaced";
    EXPECT_TRUE(ReadFile(set + "/2/Vardsave.dat") == Pattern(Size, 7)) << "the set's slot 2 was replaced";
}
