// Saves that the user's own commands remove or replace can be put back: a slot's save from
// its history, a set's from the trash; when the trash will not take a set's save, the user
// decides.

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
    // The bytes of the versions in slot n's history, newest first.
    std::vector<std::string> Versions(int n)
    {
        std::vector<std::string> contents;
        for (const SlotVersion& version : keeper.History().Versions(n))
            contents.push_back(ReadFile(appDir + "history/" + std::to_string(n) + "/" + version.id));
        return contents;
    }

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
using Kept = std::vector<std::pair<int, std::string>>;               // slot, old bytes

TEST_F(TrashedSavesTest, ASlotsSaveStaysInItsHistoryASetsGoesToTheTrash)
{
    struct Case {
        const char* name;
        std::function<void()> run;
        std::function<Trashed()> trashed;
        // Files that must not be in the trash afterwards.
        std::function<std::vector<std::string>()> notTrashed;
        Kept kept;  // versions in the histories afterwards
    };
    const Case cases[] = {
        {"delete",
         [&] {
             // The game folder's copy of the same save goes for good: its bytes are trashed once.
             fs::copy_file(FsPath(SlotFile(2)), FsPath(GameSave()));
             SetLastWriteTime(GameSave(), At(2024, 1, 2, 8, 0));
             windows.answers = {true};
             keeper.Commands().Delete(2);
             EXPECT_FALSE(fs::exists(FsPath(GameSave())));
         },
         [&] { return Trashed{}; }, [&] { return std::vector<std::string>{SlotFile(2), GameSave()}; },
         Kept{{2, "two"}}},
        {"paste",
         [&] {
             keeper.Commands().Copy(4);
             keeper.Commands().Paste(2);
             EXPECT_EQ(ReadFile(SlotFile(2)), "four");
         },
         [&] { return Trashed{}; }, [&] { return std::vector<std::string>{SlotFile(2), SlotFile(4)}; },
         Kept{{2, "two"}}},
        {"import",
         [&] {
             WriteFile(SetFile(2), "set two");
             WriteFile(setDir + "/QUILPIK.INI", "");
             windows.answers = {true};
             keeper.Sets().Import(setDir);
             EXPECT_EQ(ReadFile(SlotFile(2)), "set two");
             EXPECT_FALSE(fs::exists(FsPath(SlotFile(4))));
         },
         [&] { return Trashed{}; }, [&] { return std::vector<std::string>{SlotFile(2), SlotFile(4), SetFile(2)}; },
         Kept{{2, "two"}, {4, "four"}}},
        {"export",
         [&] {
             WriteFile(SetFile(2), "old set two");
             WriteFile(SetFile(5), "old set five");
             keeper.Sets().Export(setDir);
             EXPECT_EQ(ReadFile(SetFile(2)), "two");
             EXPECT_FALSE(fs::exists(FsPath(SetFile(5))));
         },
         [&] { return Trashed{{SetFile(2), "old set two"}, {SetFile(5), "old set five"}}; },
         [&] { return std::vector<std::string>{SlotFile(2)}; }, Kept{}},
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
        for (int slot = 1; slot <= SlotCount; ++slot) {
            std::vector<std::string> expected;
            for (const auto& [keptSlot, bytes] : c.kept) {
                if (keptSlot == slot)
                    expected.push_back(bytes);
            }
            EXPECT_EQ(Versions(slot), expected) << "slot " << slot;
        }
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
    keeper.Reload();
    EXPECT_TRUE(keeper.Slots()[2].Occupied());
}

#ifndef _WIN32
// A slot folder on a disk of its own, as the program kept on a stick: the save cannot get a
// second name in the history on the program's disk, so it is copied there, with its time,
// and nothing goes to that disk's trash. The disk is a ramfs, which has a trash for GIO.
TEST_F(TrashedSavesTest, ASlotOnAnotherDiskIsCopiedIntoItsHistory)
{
    const std::string folder = appDir + "2";
    const ScopedMount disk(folder, "ramfs", nullptr);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why() << ": a slot on another disk is not tested";
    PutSlot(2, "two on the stick", At(2024, 1, 2, 8, 0));
    keeper.Reload();
    windows.answers = {true};

    keeper.Commands().Delete(2);

    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"confirm: " + messages::DeleteSlotQuestion(2)});
    EXPECT_FALSE(fs::exists(FsPath(SlotFile(2))));
    EXPECT_EQ(Versions(2), std::vector<std::string>{"two on the stick"});
    ASSERT_EQ(keeper.History().Versions(2).size(), 1u);
    EXPECT_EQ(keeper.History().Versions(2)[0].saveTime, "2024/01/02 08:00");
    EXPECT_FALSE(fs::exists(FsPath(folder + "/.Trash-" + std::to_string(::getuid()))));
}

// A set is not copied halfway before the question: where a set's save that an export would
// replace is on a disk that keeps no trash (a tmpfs), the user is asked once, before anything
// changes. An import asks nothing of the kind: the program's own saves stay in their histories.
TEST_F(TrashedSavesTest, ASetAsksBeforeAnyCopyWhereTheTrashCannotTakeASave)
{
    const std::string folder = setDir + "/4";
    fs::create_directories(FsPath(folder));
    const ScopedMount disk(folder, "tmpfs", "size=1m");
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    WriteFile(setDir + "/QUILPIK.INI", "[P2]\r\nName=theirs\r\n");
    WriteFile(SetFile(2), "set two");
    WriteFile(SetFile(4), "set four on a tmpfs");
    const std::string question = "confirm, no by default: " + SetFile(4) + "\n\n" + messages::TrashRefused;

    windows.answers = {true, false};
    keeper.Sets().Export(setDir);
    EXPECT_EQ(windows.Messages().back(), question);
    EXPECT_EQ(ReadFile(SetFile(2)), "set two");
    EXPECT_EQ(ReadFile(SetFile(4)), "set four on a tmpfs");

    windows.Clear();
    windows.answers = {true, true};
    keeper.Sets().Export(setDir);
    EXPECT_EQ(windows.Messages(), (std::vector<std::string>{"confirm: " + setDir + "\n\n" + messages::SetExistsOverwrite,
                                                            question, "information: " + std::string(messages::Exported)}));
    EXPECT_EQ(ReadFile(SetFile(2)), "two");
    EXPECT_EQ(ReadFile(SetFile(4)), "four");
    EXPECT_EQ(ReadFile(TrashedFrom(SetFile(2)).value_or("")), "set two");  // the set's old save 2 is in the trash

    // Back in: the program's saves that the set replaces stay in their slots' histories.
    WriteFile(SetFile(2), "set two again");
    windows.Clear();
    windows.answers = {true};
    keeper.Sets().Import(setDir);
    EXPECT_EQ(windows.Messages(), (std::vector<std::string>{"confirm: " + setDir + "\n\n" + messages::ImportOverwrite,
                                                            "information: " + std::string(messages::Imported)}));
    EXPECT_EQ(ReadFile(SlotFile(2)), "set two again");
    EXPECT_EQ(Versions(2), std::vector<std::string>{"two"});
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
    std::vector<std::string> SetLeftovers(int slot) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(FsPath(setDir + "/" + std::to_string(slot))))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

// A slot's save needs no trash: delete and paste ask nothing more and keep it in the history.
TEST_F(RefusingTrashTest, ASlotsSaveGoesIntoItsHistoryWithoutAQuestion)
{
    windows.answers = {true};
    keeper.Commands().Delete(2);
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"confirm: " + messages::DeleteSlotQuestion(2)});
    EXPECT_FALSE(fs::exists(FsPath(SlotFile(2))));
    EXPECT_EQ(Versions(2), std::vector<std::string>{"two"});

    windows.Clear();
    keeper.Commands().Copy(4);
    keeper.Commands().Paste(2);  // into the slot that is empty now: nothing leaves it
    PutSlot(3, "three", At(2024, 1, 3, 8, 0));
    keeper.Reload();
    keeper.Commands().Copy(4);
    keeper.Commands().Paste(3);
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{});
    EXPECT_EQ(ReadFile(SlotFile(2)), "four");
    EXPECT_EQ(Versions(2), std::vector<std::string>{"two"});
    EXPECT_EQ(ReadFile(SlotFile(3)), "four");
    EXPECT_EQ(Versions(3), std::vector<std::string>{"three"});
}

TEST_F(RefusingTrashTest, NoKeepsTheSetsSaveAndStopsTheExportWithoutAFailure)
{
    WriteFile(SetFile(2), "set two");
    windows.answers = {false};
    keeper.Sets().Export(setDir);
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{Question(SetFile(2))});
    EXPECT_EQ(ReadFile(SetFile(2)), "set two");
    EXPECT_EQ(SetLeftovers(2), std::vector<std::string>{"Vardsave.dat"});  // no copy was made
}

TEST_F(RefusingTrashTest, YesRemovesTheSetsSaveForGood)
{
    WriteFile(SetFile(2), "set two");
    WriteFile(SetFile(5), "set five");
    windows.answers = {true, true};
    keeper.Sets().Export(setDir);
    EXPECT_EQ(windows.Messages(), (std::vector<std::string>{Question(SetFile(2)), Question(SetFile(5)),
                                                            "information: " + std::string(messages::Exported)}));
    EXPECT_EQ(ReadFile(SetFile(2)), "two");
    EXPECT_FALSE(fs::exists(FsPath(SetFile(5))));
    EXPECT_EQ(SetLeftovers(2), std::vector<std::string>{"Vardsave.dat"});
}

}  // namespace
