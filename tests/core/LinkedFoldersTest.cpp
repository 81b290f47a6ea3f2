// Folders of the program's own (a slot's, the history's) replaced by links while the program
// runs or between two runs: nothing is written through them, and the user is told which slot.

#include <filesystem>

#include "SlotsFixture.h"
#include "core/LaunchRecord.h"
#include "core/Messages.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

// Swaps a slot's or a history's folder for a directory link, runs commands or a start, and
// compares the message boxes, the rows and the files at both ends of the link. SetUp lays down two
// slots and a file outside the program's folder, but leaves Start to each test, because a link
// made before it is met while loading and one made after it only by a command. The tests that loop
// over cases delete the previous case's folders and call SetUp again.
class LinkedFoldersTest : public SlotsTest {
protected:
    void SetUp() override
    {
        PutSlot(1, "one", At(2024, 1, 1, 8, 0));
        PutSlot(2, "two", At(2024, 1, 2, 8, 0));
        elsewhere = temp / "elsewhere";
        WriteFile(elsewhere + "/Vardsave.dat", "the user's own file");
    }

    // Slot 1's folder becomes a link to target.
    void LinkSlotOneTo(const std::string& target)
    {
        // The real folder has to move away first, since a link cannot be created under a name
        // still in use.
        fs::rename(FsPath(appDir + "1"), FsPath(temp / "slot one before"));
        fs::create_directory_symlink(FsPath(target), FsPath(appDir + "1"));
    }

    std::string elsewhere;
};

TEST_F(LinkedFoldersTest, ASlotFolderThatBecameALinkIsRefusedWhenUsed)
{
    struct Case {
        const char* name;
        // A key, not a path: "2" selects slot 2's folder, anything else the folder outside.
        std::string target;
    };
    struct Command {
        const char* name;
        std::function<void(SlotKeeper&)> run;
    };
    const Command commands[] = {
        {"launch", [](SlotKeeper& keeper) { keeper.Launches().Launch(1); }},
        {"delete", [](SlotKeeper& keeper) { keeper.Commands().Delete(1); }},
        {"paste into it",
         [](SlotKeeper& keeper) {
             // With slot 1 leading to slot 2's folder, a paste that followed the link would write
             // onto its own source.
             keeper.Commands().Copy(2);
             keeper.Commands().Paste(1);
         }},
        {"restore into it", [](SlotKeeper& keeper) { keeper.History().Restore(1, "00000001-20240101T000000Z.dat"); }},
    };
    for (const Case& c : {Case{"a folder elsewhere", "elsewhere"}, Case{"another slot's folder", "2"}}) {
        for (const Command& command : commands) {
            SCOPED_TRACE(std::string(c.name) + ", " + command.name);
            fs::remove_all(FsPath(temp / "app"));
            // LinkSlotOneTo renames onto this path, and the rename would throw if the last case's
            // folder still stood there with its save.
            fs::remove_all(FsPath(temp / "slot one before"));
            SetUp();
            // Gives the restore a version that exists, so that only the link can be the reason for
            // refusing.
            WriteFile(appDir + NativePath("history/1/00000001-20240101T000000Z.dat"), "an old version");
            // Slot 1 is still a real folder here, so the command itself has to notice the change.
            Start();
            LinkSlotOneTo(c.target == "2" ? appDir + "2" : elsewhere);
            windows.Clear();
            windows.answers = {true, true};

            command.run(keeper);

            // The whole list is compared, so a confirmation asked before the error would fail this
            // too.
            EXPECT_EQ(windows.Messages(), std::vector<std::string>{"error: " + messages::DamagedSlot(1)});
            EXPECT_EQ(keeper.Row(1).name, "（破損）");
            EXPECT_EQ(ReadFile(elsewhere + "/Vardsave.dat"), "the user's own file");
            EXPECT_EQ(ReadFile(SlotFile(2)), "two");
            EXPECT_FALSE(fs::exists(FsPath(GameSave())));
            EXPECT_FALSE(fs::exists(FsPath(appDir + NativePath("history/2"))));
        }
    }
}

// The game ran from slot 1 when the program was killed; slot 1's folder is a link now.
TEST_F(LinkedFoldersTest, AfterACrashADamagedSlotGetsNoQuestionAndItsSaveIsRescued)
{
    ASSERT_TRUE(platform::CopyFileReplacing(SlotFile(1), GameSave()));
    // The record describes "one" as placed for the game; the save written next differs from it in
    // bytes and time.
    const auto placed = DescribeGameSave(1, GameSave());
    ASSERT_TRUE(placed && WriteLaunchRecord(appDir + "QUILPIK.LAUNCH", *placed));
    PutGameSave("progress", At(2024, 6, 1, 12, 30));
    LinkSlotOneTo(elsewhere);
    windows.answers = {true};

    Start();

    // Slot 1 is damaged and slot 2 occupied, which makes 3 the first free slot.
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"plain: " + messages::RescuedInto(3)});
    EXPECT_EQ(ReadFile(SlotFile(3)), "progress");
    EXPECT_EQ(ReadFile(elsewhere + "/Vardsave.dat"), "the user's own file");
    EXPECT_FALSE(fs::exists(FsPath(elsewhere + "/../history")));
    EXPECT_EQ(keeper.Row(1).name, "（破損）");
}

// The history's folders are the program's own: through a link nothing is read, written or
// pruned, and the command that would keep a version there fails with its reason.
TEST_F(LinkedFoldersTest, AHistoryFolderThatIsALinkIsRefused)
{
    struct Case {
        const char* name;
        std::string link;    // under the program's folder
        std::string target;  // where it leads
    };
    const Case cases[] = {
        {"the folder of the histories", "history", "elsewhere"},
        {"one slot's history, to another's", "history/1", "history/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(FsPath(temp / "app"));
        fs::remove_all(FsPath(elsewhere));
        SetUp();
        // With history leading to elsewhere, history/1 would resolve to this file's folder.
        WriteFile(elsewhere + NativePath("/1/record.txt"), "the user's own record");
        const bool intoSlotTwo = c.target != "elsewhere";
        if (intoSlotTwo)
            WriteFile(appDir + NativePath("history/2/00000001-20240101T000000Z.dat"), "slot two's version");
        fs::create_directory_symlink(FsPath(intoSlotTwo ? appDir + NativePath(c.target) : elsewhere),
                                     FsPath(appDir + NativePath(c.link)));
        // Slot 2's history already holds one version, so keeping "one" there through the link
        // would exceed the limit and could push that version out.
        WriteFile(SettingsPath(), "[QuilPik]\r\nHistoryVersions=1\r\n");
        Start();
        windows.Clear();

        keeper.Commands().Copy(2);
        keeper.Commands().Paste(1);

        ASSERT_EQ(windows.Messages().size(), 1u);
        // Only the beginning is compared, because the reason follows it.
        EXPECT_TRUE(windows.Messages()[0].starts_with("error: " + messages::PasteFailed(2, 1))) << windows.Messages()[0];
        // The paste has to fail before it replaces the save whose old version could not be kept.
        EXPECT_EQ(ReadFile(SlotFile(1)), "one");
        EXPECT_EQ(ReadFile(elsewhere + NativePath("/1/record.txt")), "the user's own record");
        EXPECT_TRUE(keeper.History().Versions(1).empty());
        EXPECT_EQ(keeper.History().MayShow(1), CommandOutcome::Refused);
        if (intoSlotTwo) {
            EXPECT_EQ(ReadFile(appDir + NativePath("history/2/00000001-20240101T000000Z.dat")), "slot two's version");
        }
    }
}

}  // namespace
