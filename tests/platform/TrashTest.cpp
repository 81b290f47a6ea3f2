#include "platform/Trash.h"

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ErrorCheck.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

#ifndef _WIN32
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/ScopedMount.h"
#else
#include <windows.h>

#include "platform/win32/Wide.h"
#endif

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32
// GIO reads the home and data folders once a process: the trash lives in a folder of the
// test's own, set before the first call. The trash on the home volume is the one under
// $XDG_DATA_HOME for files on the same volume as $HOME.
class TrashHome : public ::testing::Environment {
public:
    void SetUp() override
    {
        folder = std::make_unique<TempFolder>();
        variables = std::make_unique<ScopedVariables>();
        variables->Set("HOME", *folder / "home");
        variables->Set("XDG_DATA_HOME", *folder / "data");
        fs::create_directories(FsPath(*folder / "home"));
        fs::create_directories(FsPath(*folder / "data"));
    }
    void TearDown() override
    {
        variables.reset();
        folder.reset();
    }
    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<ScopedVariables> variables;
};

TrashHome* home = static_cast<TrashHome*>(::testing::AddGlobalTestEnvironment(new TrashHome));

// What the trash folder holds of a file trashed under its name.
struct Trashed {
    std::string bytes;
    std::string info;
};

Trashed FindTrashed(const std::string& trash, const std::string& name)
{
    return {ReadFile(trash + "/files/" + name), ReadFile(trash + "/info/" + name + ".trashinfo")};
}

TEST(MoveToTrash, TheFileLeavesItsFolderForTheTrashAndCanBePutBack)
{
    const std::string save = *home->folder / "home/slots/3/Vardsave.dat";
    WriteFile(save, "old save");

    ASSERT_TRUE(Succeeded(platform::MoveToTrash(save)));

    EXPECT_FALSE(fs::exists(FsPath(save)));
    const Trashed trashed = FindTrashed(*home->folder / "data/Trash", "Vardsave.dat");
    EXPECT_EQ(trashed.bytes, "old save");
    EXPECT_NE(trashed.info.find("Path=" + save + "\n"), std::string::npos) << trashed.info;

    // Putting it back is a move, as a file manager makes it.
    fs::rename(FsPath(*home->folder / "data/Trash/files/Vardsave.dat"), FsPath(save));
    EXPECT_EQ(ReadFile(save), "old save");
}

// Loading GIO and what it pulls in took a noticeable part of the start-up; it waits until
// the trash is used. (Each test runs in a process of its own.)
TEST(MoveToTrash, GioIsLoadedWhenTheTrashIsFirstUsed)
{
    const auto loaded = [] {
        void* library = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (library)
            ::dlclose(library);
        return library != nullptr;
    };
    ASSERT_FALSE(loaded());
    const std::string save = *home->folder / "home/Vardsave.dat";
    WriteFile(save, "old save");
    EXPECT_TRUE(platform::TrashCanTake(save));
    EXPECT_TRUE(loaded());
}

TEST(MoveToTrash, AMissingFileIsRefusedWithItsReason)
{
    const auto moved = platform::MoveToTrash(*home->folder / "home/none.dat");
    EXPECT_FALSE(moved);
    EXPECT_EQ(moved.error().code, platform::ErrorCode::NotFound);
    EXPECT_EQ(moved.error().path, *home->folder / "home/none.dat");
}

// A file system of its own, as a second disk or a stick: its trash is at its top. ramfs,
// since GIO keeps no trash on file systems of the system's own such as tmpfs.
class OtherVolume : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(FsPath(mountPoint));
        volume = std::make_unique<ScopedMount>(mountPoint, "ramfs", nullptr);
        if (!volume->Mounted())
            GTEST_SKIP() << volume->Why() << ": the other volume's trash is not tested";
        ::chmod(mountPoint.c_str(), 01777);  // as the top of a removable disk is
    }
    TempFolder temp;
    std::string mountPoint = temp / "volume";
    std::unique_ptr<ScopedMount> volume;
};

TEST_F(OtherVolume, UsesThatVolumesOwnTrash)
{
    const std::string save = mountPoint + "/3/Vardsave.dat";
    WriteFile(save, "old save on the stick");

    ASSERT_TRUE(Succeeded(platform::MoveToTrash(save)));

    EXPECT_FALSE(fs::exists(FsPath(save)));
    const std::string trash = mountPoint + "/.Trash-" + std::to_string(::getuid());
    const Trashed trashed = FindTrashed(trash, "Vardsave.dat");
    EXPECT_EQ(trashed.bytes, "old save on the stick");
    // The volume's trash names the path from the volume's top.
    EXPECT_NE(trashed.info.find("Path=3/Vardsave.dat\n"), std::string::npos) << trashed.info;
}
#else
TEST(MoveToTrash, TheFileLeavesItsFolderThroughTheShell)
{
    TempFolder temp;
    const std::string save = temp / "3/Vardsave.dat";
    WriteFile(save, "old save");

    ASSERT_TRUE(Succeeded(platform::MoveToTrash(save)));
    EXPECT_FALSE(fs::exists(FsPath(save)));
    EXPECT_TRUE(fs::exists(FsPath(temp / "3")));
}

// Drives that keep no Recycle Bin, a stick and a network share, as scripts/test-windows
// makes them in Wine's drive table: "R: N:".
std::vector<std::string> DrivesWithoutRecycleBin()
{
    std::vector<std::string> drives;
    const char* named = std::getenv("QUILPIK_DRIVES_WITHOUT_RECYCLE_BIN");
    std::istringstream list(named ? named : "");
    for (std::string drive; list >> drive;)
        drives.push_back(drive + "\\");
    return drives;
}

// There the shell's delete with undo deletes for good without a word: the trash refuses
// instead, so that the user is asked.
TEST(MoveToTrash, AVolumeWithoutARecycleBinRefusesAndKeepsTheFile)
{
    const std::vector<std::string> drives = DrivesWithoutRecycleBin();
    if (drives.empty())
        GTEST_SKIP() << "no drive without a Recycle Bin is named in QUILPIK_DRIVES_WITHOUT_RECYCLE_BIN";
    for (const std::string& drive : drives) {
        const std::string save = drive + "quilpik-trash-test\\3\\Vardsave.dat";
        WriteFile(save, "old save on the stick");
        ASSERT_EQ(ReadFile(save), "old save on the stick") << drive << " cannot be written";

        EXPECT_FALSE(platform::TrashCanTake(save)) << drive;
        const auto moved = platform::MoveToTrash(save);
        EXPECT_FALSE(moved) << drive;
        EXPECT_EQ(moved.error().action, platform::Action::Remove);
        EXPECT_EQ(moved.error().path, save);
        EXPECT_EQ(ReadFile(save), "old save on the stick") << drive;
        fs::remove_all(FsPath(drive + "quilpik-trash-test"));
    }
}

TEST(MoveToTrash, TheSystemDiskKeepsARecycleBin)
{
    TempFolder temp;
    const std::string save = temp / "3/Vardsave.dat";
    WriteFile(save, "old save");
    EXPECT_TRUE(platform::TrashCanTake(save));
}

// "Don't move files to the Recycle Bin" in the properties of the volume that holds the file,
// for the length of the test.
class RecycleBinSwitchedOff {
public:
    explicit RecycleBinSwitchedOff(const std::string& file)
    {
        wchar_t root[MAX_PATH] = {};
        wchar_t volume[MAX_PATH] = {};
        EXPECT_TRUE(GetVolumePathNameW(platform::WideFromUtf8(file).c_str(), root, MAX_PATH));
        EXPECT_TRUE(GetVolumeNameForVolumeMountPointW(root, volume, MAX_PATH));
        const std::wstring name(volume);
        const std::size_t open = name.find(L'{');
        key_ = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket\\Volume\\" +
               name.substr(open, name.find(L'}') + 1 - open);
        const DWORD nuke = 1;
        EXPECT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key_.c_str(), L"NukeOnDelete", REG_DWORD, &nuke, sizeof nuke),
                  ERROR_SUCCESS);
    }
    ~RecycleBinSwitchedOff() { RegDeleteKeyValueW(HKEY_CURRENT_USER, key_.c_str(), L"NukeOnDelete"); }

private:
    std::wstring key_;
};

TEST(MoveToTrash, AVolumeWhoseRecycleBinIsSwitchedOffRefusesAndKeepsTheFile)
{
    TempFolder temp;
    const std::string save = temp / "3/Vardsave.dat";
    WriteFile(save, "old save");
    const RecycleBinSwitchedOff switchedOff(save);

    EXPECT_FALSE(platform::TrashCanTake(save));
    EXPECT_FALSE(platform::MoveToTrash(save));
    EXPECT_EQ(ReadFile(save), "old save");
}
#endif

}  // namespace
