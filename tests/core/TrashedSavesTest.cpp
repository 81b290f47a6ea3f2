// Saves that the user's own commands remove or replace go to the trash, whence they can be
// put back; when the trash will not take one, the user decides.

#include <filesystem>
#include <functional>
#include <optional>

#include "SlotsFixture.h"
#include "core/Messages.h"
#include "platform/Files.h"

#ifndef _WIN32
#include <unistd.h>

#include "support/ScopedMount.h"
#endif

namespace fs = std::filesystem;

namespace {

class TrashedSavesTest : public SlotsTest {
protected:
    void SetUp() override
    {
#ifdef _WIN32
        // Wine's Recycle Bin is the Unix desktop's trash, out of this process's reach; the
        // platform tests check that the shell takes the file.
        GTEST_SKIP() << "the trash is looked into on Linux only";
#endif
        setDir = temp / "set";
        PutSlot(2, "two", At(2024, 1, 2, 8, 0));
        PutSlot(4, "four", At(2024, 1, 4, 8, 0));
        Start();
        windows.Clear();
    }
    std::string SetFile(int n) const { return setDir + "/" + std::to_string(n) + "/Vardsave.dat"; }

    // The file in the trash that came from original, found through its .trashinfo.
    static std::optional<std::string> TrashedFrom(const std::string& original)
    {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(FsPath(HomeTrash() + "/info"), ignored)) {
            if (ReadFile(entry.path().string()).find("\nPath=" + original + "\n") == std::string::npos)
                continue;
            const std::string name = entry.path().stem().string();  // without ".trashinfo"
            return HomeTrash() + "/files/" + name;
        }
        return std::nullopt;
    }

    std::string setDir;
};

using Trashed = std::vector<std::pair<std::string, std::string>>;  // original path, old bytes

TEST_F(TrashedSavesTest, WhatACommandRemovesOrReplacesCanBePutBackFromTheTrash)
{
    struct Case {
        const char* name;
        std::function<void()> run;
        std::function<Trashed()> trashed;
        // Files that must not be in the trash afterwards.
        std::function<std::vector<std::string>()> notTrashed;
    };
    const Case cases[] = {
        {"delete",
         [&] {
             // The game folder's copy of the same save goes for good: its bytes are trashed once.
             fs::copy_file(FsPath(SlotFile(2)), FsPath(GameSave()));
             SetLastWriteTime(GameSave(), At(2024, 1, 2, 8, 0));
             windows.answers = {true};
             keeper.DeleteSlot(2);
             EXPECT_FALSE(fs::exists(FsPath(GameSave())));
         },
         [&] { return Trashed{{SlotFile(2), "two"}}; }, [&] { return std::vector<std::string>{GameSave()}; }},
        {"paste",
         [&] {
             keeper.CopySlot(4);
             keeper.PasteSlot(2);
             EXPECT_EQ(ReadFile(SlotFile(2)), "four");
         },
         [&] { return Trashed{{SlotFile(2), "two"}}; }, [&] { return std::vector<std::string>{SlotFile(4)}; }},
        {"import",
         [&] {
             WriteFile(SetFile(2), "set two");
             WriteFile(setDir + "/QUILPIK.INI", "");
             windows.answers = {true};
             keeper.ImportSet(setDir);
             EXPECT_EQ(ReadFile(SlotFile(2)), "set two");
             EXPECT_FALSE(fs::exists(FsPath(SlotFile(4))));
         },
         [&] { return Trashed{{SlotFile(2), "two"}, {SlotFile(4), "four"}}; },
         [&] { return std::vector<std::string>{SetFile(2)}; }},
        {"export",
         [&] {
             WriteFile(SetFile(2), "old set two");
             WriteFile(SetFile(5), "old set five");
             keeper.ExportSet(setDir);
             EXPECT_EQ(ReadFile(SetFile(2)), "two");
             EXPECT_FALSE(fs::exists(FsPath(SetFile(5))));
         },
         [&] { return Trashed{{SetFile(2), "old set two"}, {SetFile(5), "old set five"}}; },
         [&] { return std::vector<std::string>{SlotFile(2)}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(FsPath(temp / "app"));
        fs::remove_all(FsPath(setDir));
        SetUp();

        c.run();

        for (const std::string& box : windows.Messages())
            EXPECT_FALSE(box.starts_with("error: ")) << box;
        for (const std::string& original : c.notTrashed())
            EXPECT_FALSE(TrashedFrom(original)) << original;
        for (const auto& [original, bytes] : c.trashed()) {
            const auto trashed = TrashedFrom(original);
            ASSERT_TRUE(trashed) << original << " is not in the trash";
            EXPECT_EQ(ReadFile(*trashed), bytes);
            // Putting it back, as a file manager does, gives the old save back.
            fs::rename(FsPath(*trashed), FsPath(original));
            fs::remove(FsPath(HomeTrash() + "/info/" + fs::path(*trashed).filename().string() + ".trashinfo"));
            EXPECT_EQ(ReadFile(original), bytes);
        }
    }
    keeper.LoadSlotTable();
    EXPECT_TRUE(keeper.Occupied(2));
}

#ifndef _WIN32
// A slot folder on a disk of its own, as the program kept on a stick: the save goes to that
// disk's trash at its top. The disk is a ramfs, since GIO keeps no trash on the system's own
// file systems such as tmpfs.
TEST_F(TrashedSavesTest, ASlotOnAnotherDiskGoesToThatDisksTrash)
{
    const std::string folder = appDir + "2";
    const ScopedMount disk(folder, "ramfs", nullptr);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why() << ": the trash of another disk is not tested";
    PutSlot(2, "two on the stick", At(2024, 1, 2, 8, 0));
    keeper.LoadSlotTable();
    windows.answers = {true};

    keeper.DeleteSlot(2);

    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"confirm: " + messages::DeleteSlotQuestion(2)});
    EXPECT_FALSE(fs::exists(FsPath(SlotFile(2))));
    const std::string trash = folder + "/.Trash-" + std::to_string(::getuid());
    EXPECT_EQ(ReadFile(trash + "/files/Vardsave.dat"), "two on the stick");
    EXPECT_NE(ReadFile(trash + "/info/Vardsave.dat.trashinfo").find("\nPath=Vardsave.dat\n"), std::string::npos);
}

// A set is not copied halfway before the question: where a save it would replace is on a
// disk that keeps no trash (a tmpfs), the user is asked once, before anything changes.
TEST_F(TrashedSavesTest, ASetAsksBeforeAnyCopyWhereTheTrashCannotTakeASave)
{
    const std::string folder = appDir + "4";
    const ScopedMount disk(folder, "tmpfs", "size=1m");
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    PutSlot(4, "four on a tmpfs", At(2024, 1, 4, 8, 0));
    keeper.LoadSlotTable();
    WriteFile(setDir + "/QUILPIK.INI", "[P2]\r\nName=theirs\r\n");
    WriteFile(SetFile(2), "set two");
    WriteFile(SetFile(4), "set four");
    const std::string question = "confirm, no by default: " + SlotFile(4) + "\n\n" + messages::TrashRefused;

    windows.answers = {true, false};
    keeper.ImportSet(setDir);
    EXPECT_EQ(windows.Messages().back(), question);
    EXPECT_EQ(ReadFile(SlotFile(2)), "two");
    EXPECT_EQ(ReadFile(SlotFile(4)), "four on a tmpfs");

    windows.Clear();
    windows.answers = {true, true};
    keeper.ImportSet(setDir);
    EXPECT_EQ(windows.Messages(), (std::vector<std::string>{"confirm: " + setDir + "\n\n" + messages::ImportOverwrite,
                                                            question, "information: " + std::string(messages::Imported)}));
    EXPECT_EQ(ReadFile(SlotFile(2)), "set two");
    EXPECT_EQ(ReadFile(SlotFile(4)), "set four");
    EXPECT_EQ(ReadFile(TrashedFrom(SlotFile(2)).value_or("")), "two");  // the old slot 2 is in the trash
}
#endif

// The trash cannot be made: $XDG_DATA_HOME/Trash is a file for the length of the test.
class RefusingTrashTest : public TrashedSavesTest {
protected:
    void SetUp() override
    {
        TrashedSavesTest::SetUp();
        if (IsSkipped())
            return;
        fs::create_directories(FsPath(HomeTrash()));
        fs::rename(FsPath(HomeTrash()), FsPath(HomeTrash() + ".kept"));
        WriteFile(HomeTrash(), "not a folder");
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        fs::remove(FsPath(HomeTrash()));
        fs::rename(FsPath(HomeTrash() + ".kept"), FsPath(HomeTrash()));
    }
    std::string Question(const std::string& file) const
    {
        return "confirm, no by default: " + file + "\n\n" + messages::TrashRefused;
    }
    std::vector<std::string> Leftovers(int slot) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(FsPath(appDir + std::to_string(slot))))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(RefusingTrashTest, NoKeepsTheSaveAndStopsTheCommandWithoutAFailure)
{
    windows.answers = {true, false};
    keeper.DeleteSlot(2);
    EXPECT_EQ(windows.Messages(), (std::vector<std::string>{"confirm: " + messages::DeleteSlotQuestion(2),
                                                            Question(SlotFile(2))}));
    EXPECT_EQ(ReadFile(SlotFile(2)), "two");
    EXPECT_TRUE(keeper.Occupied(2));

    windows.Clear();
    windows.answers = {false};
    keeper.CopySlot(4);
    keeper.PasteSlot(2);
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{Question(SlotFile(2))});
    EXPECT_EQ(ReadFile(SlotFile(2)), "two");
    EXPECT_EQ(Leftovers(2), std::vector<std::string>{"Vardsave.dat"});  // the new copy went
}

TEST_F(RefusingTrashTest, YesRemovesForGood)
{
    windows.answers = {true, true};
    keeper.DeleteSlot(2);
    EXPECT_EQ(windows.Messages(), (std::vector<std::string>{"confirm: " + messages::DeleteSlotQuestion(2),
                                                            Question(SlotFile(2))}));
    EXPECT_FALSE(fs::exists(FsPath(SlotFile(2))));
    EXPECT_FALSE(keeper.Occupied(2));

    // Into the slot that is empty now: nothing to put aside, nothing to ask.
    windows.Clear();
    keeper.CopySlot(4);
    keeper.PasteSlot(2);
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{});
    EXPECT_EQ(ReadFile(SlotFile(2)), "four");
}

}  // namespace
