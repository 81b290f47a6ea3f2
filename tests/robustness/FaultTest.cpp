// Operations that meet a full file system, a folder or file they may not write, or a damaged
// layout: each stops with its own message, every file is as it was, no temporary file stays,
// and the table shows no save that is not there.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "DriverRuns.h"
#include "core/Messages.h"
#include "support/ScopedMount.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// One row of a test table: setUp makes the files and the fault, arguments names the operation, and
// message is what the run must say. The last three take the Layout because paths such as the set
// folder are known only once a test has its own root.
struct FaultCase {
    const char* name;
    // Makes the files and then the fault.
    std::function<void(const Layout&)> setUp;
    std::function<std::vector<std::string>(const Layout&)> arguments;
    // Check looks for this anywhere in the run's output, so a row may add a prefix such as "plain:
    // " to pin the kind of message box as well.
    std::function<std::string(const Layout&)> message;
    // What the game saved, found in the game folder afterwards; empty when no game runs.
    std::string gameSave = {};
    // An export stores the program's names and comments before anything else.
    bool storesSettings = false;
};

// Test listings name the case instead of dumping its bytes.
void PrintTo(const FaultCase& faultCase, std::ostream* out)
{
    *out << faultCase.name;
}

// Gives a braced list a type, which a lambda without a written return type cannot deduce. Two
// literals always become two elements, never an iterator pair.
std::vector<std::string> Op(std::initializer_list<std::string> parts)
{
    return parts;
}

// Compares the layout with the snapshot taken after setUp, so the damage that setUp did is part of
// the expected state. Callers wait for the game's end first, as a game still running could change
// its save between the checks.
void Check(const FaultCase& fault, const Layout& at, const Snapshot& before, const DriverRun& run)
{
    ASSERT_TRUE(run.Finished()) << run.output;
    const std::string message = fault.message(at);
    EXPECT_NE(run.output.find(message), std::string::npos) << "expected " << message << "\ngot " << run.output;
    Snapshot expected = before;
    Snapshot now = TakeSnapshot(at);
    // Snapshot keys are paths without the root: with the root "/tmp/a", the file "/tmp/a/home/x"
    // has the key "/home/x". The assignment adds the game's save or replaces the one that was
    // there before.
    if (!fault.gameSave.empty())
        expected[at.GameSave().substr(at.root.size())] = fault.gameSave;
    // The settings leave both sides, because their new bytes are not what these cases are about.
    // Erasing an absent key does nothing, so rows that made no settings file need no special
    // handling.
    if (fault.storesSettings) {
        expected.erase(at.Settings().substr(at.root.size()));
        now.erase(at.Settings().substr(at.root.size()));
    }
    // Comparing whole maps catches a file that appeared or vanished as well as one whose bytes
    // changed.
    EXPECT_EQ(now, expected);
    EXPECT_EQ(TemporaryFiles(at), std::vector<std::string>{});
    EXPECT_EQ(run.ClaimedButMissing(at), std::vector<int>{});
}

// Leaves about `free` bytes on the file system that holds path.
void FillLeaving(const std::string& path, unsigned long long free)
{
    struct statvfs space;
    ASSERT_EQ(::statvfs(path.c_str(), &space), 0);
    // f_bavail counts the blocks open to unprivileged users, in units of f_frsize, so the product
    // is in bytes.
    const unsigned long long available = space.f_bavail * space.f_frsize;
    ASSERT_GT(available, free);
    std::ofstream filler(path + "/filler", std::ios::binary);
    const std::string block(4096, '\0');
    // Only whole blocks are written, so up to 4095 bytes more than `free` may remain. With 3 MiB
    // available and 64 KiB to leave, 3080192 bytes go out as 752 blocks. The size test comes
    // before each subtraction and keeps the unsigned `left` from wrapping; a failed write ends the
    // loop early.
    for (unsigned long long left = available - free; left >= block.size() && filler; left -= block.size())
        filler.write(block.data(), block.size());
}

// A save of 1 MiB is sixteen times the 64 KiB that Little leaves, so its copy cannot fit, while
// the original still fits on the 4 MiB test disk.
constexpr std::size_t Large = 1 << 20;
constexpr unsigned long long Little = 64 << 10;

// Each row fills the disk last, since its own files need the room first. The filler goes into the
// notes folder, which shares the disk with the rest of the layout but lies outside the folders
// that the snapshot covers.
const FaultCase FullDiskCases[] = {
    {"launch_copy_in",
     [](const Layout& at) {
         at.Put(at.SlotFile(1), Content("slot 1", Large));
         // The row names no gameSave, so a game that ran in spite of the failed copy would give
         // itself away by the save "new".
         at.InstallGame("new");
         FillLeaving(at.notes, Little);
     },
     [](const Layout&) { return Op({"launch", "1"}); }, [](const Layout&) { return messages::PutInPlaceFailed(1); }},
    {"rescue",
     [](const Layout& at) {
         at.Put(at.GameSave(), Content("unstored", Large));
         FillLeaving(at.notes, Little);
     },
     [](const Layout&) { return Op({"start"}); }, [](const Layout&) { return messages::RescueFailed(1); }},
    {"paste",
     [](const Layout& at) {
         at.Put(at.SlotFile(1), Content("slot 1", Large));
         at.Put(at.SlotFile(2), "slot 2");
         FillLeaving(at.notes, Little);
     },
     [](const Layout&) { return Op({"paste", "1", "2"}); }, [](const Layout&) { return messages::PasteFailed(1, 2); }},
    {"export",
     [](const Layout& at) {
         at.PutSettings(at.Settings(), "program");
         at.Put(at.SlotFile(1), Content("slot 1", Large));
         at.Put(at.SetFile(1), "set 1");
         FillLeaving(at.notes, Little);
     },
     [](const Layout& at) { return Op({"export", at.setDir}); },
     [](const Layout&) { return std::string(messages::ExportFailed); }, {}, true},
    {"import",
     [](const Layout& at) {
         at.PutSettings(at.Settings(), "program");
         at.Put(at.SlotFile(1), "slot 1");
         at.PutSettings(at.SetSettings(), "set");
         at.Put(at.SetFile(1), Content("set 1", Large));
         FillLeaving(at.notes, Little);
     },
     [](const Layout& at) { return Op({"import", at.setDir}); },
     [](const Layout&) { return std::string(messages::ImportFailed); }},
    {"settings_store",
     [](const Layout& at) {
         at.PutSettings(at.Settings(), "old");
         at.Put(at.SlotFile(1), "slot 1");
         // A short settings file could still fit into Little, so this row asks for nothing to be
         // left.
         FillLeaving(at.notes, 0);
     },
     [](const Layout&) { return Op({"store"}); },
     [](const Layout& at) { return "plain: " + messages::CannotWrite(at.Settings()); }},
};

// Gives each test a 4 MiB file system of its own. The member order matters: mountPoint is built
// from temp, and destruction in reverse order lets go of the mount before the folder that contains
// it.
class FullDiskTest : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override
    {
        fs::create_directory(FsPath(mountPoint));
        // The mount is made here and not in a member initializer because its folder must exist
        // first, and because a skip in SetUp keeps the test body from running.
        small = std::make_unique<ScopedMount>(mountPoint, "tmpfs", "size=4m,mode=0755");
        if (!small->Mounted())
            GTEST_SKIP() << small->Why() << "; the full-disk cases need root or CAP_SYS_ADMIN";
    }
    TempFolder temp;
    std::string mountPoint = temp / "small";
    std::unique_ptr<ScopedMount> small;
};

TEST_P(FullDiskTest, StopsWithItsMessageAndLosesNothing)
{
    const FaultCase& fault = GetParam();
    const Layout at(mountPoint);
    fault.setUp(at);
    // The snapshot has to follow setUp and precede the run, or the files that setUp made would
    // count as changes.
    const Snapshot before = TakeSnapshot(at);
    const DriverRun run = RunDriver(at, fault.arguments(at));
    at.WaitForGameEnd();
    Check(fault, at, before, run);
}

// The lambda puts the row's name into the test's name, so names must be unique and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Operations, FullDiskTest, ::testing::ValuesIn(FullDiskCases),
                         [](const auto& info) { return std::string(info.param.name); });

// On one file system the save moves into its slot, which takes no space: a game that
// filled the disk after saving does not keep its save out.
TEST_F(FullDiskTest, AFullDiskDoesNotKeepTheSaveOutOfItsSlotOnTheSameDisk)
{
    const Layout at(mountPoint);
    at.Put(at.SlotFile(1), "slot 1");
    at.InstallGame("progress", true);

    const DriverRun run = RunDriver(at, Op({"launch", "1"}));
    at.WaitForGameEnd();

    ASSERT_TRUE(run.Finished()) << run.output;
    EXPECT_EQ(run.output.find("error: "), std::string::npos) << run.output;
    EXPECT_EQ(ReadFile(at.SlotFile(1)), "progress");
    // The save must be gone from the game folder: a copy left there would mean that it was not
    // moved.
    EXPECT_FALSE(fs::exists(FsPath(at.GameSave())));
    EXPECT_EQ(TemporaryFiles(at), std::vector<std::string>{});
}

// A slot on another disk gets a copy; when that disk is full the copy fails and the save
// stays in the game folder, the only place that holds it.
TEST_F(FullDiskTest, ACopyBackOntoAFullDiskLeavesTheSaveInTheGameFolder)
{
    // The root lies on the ordinary file system here, not on the fixture's small one, so that game
    // folder and slot are on different disks and a plain rename between them is impossible.
    TempFolder elsewhere;
    const Layout at(elsewhere.Path());
    // Only the slot's folder is on a small file system, and that is full.
    fs::create_directories(FsPath(at.appDir + "1"));
    const ScopedMount slotDisk(at.appDir + "1", "tmpfs", "size=4m,mode=0755");
    ASSERT_TRUE(slotDisk.Mounted()) << slotDisk.Why();
    at.Put(at.SlotFile(1), "slot 1");
    // This filler lies inside the slot's folder, which the snapshot covers. It is written before
    // the snapshot, so it is on both sides of the comparison.
    FillLeaving(at.appDir + "1", Little);
    at.InstallGame(std::string(Large, 'p'));
    const Snapshot before = TakeSnapshot(at);

    const DriverRun run = RunDriver(at, Op({"launch", "1"}));
    at.WaitForGameEnd();

    // Check calls only message and reads gameSave, so setUp and arguments can stay empty; calling
    // either would throw. The gameSave makes Check expect the full 1 MiB save in the game folder.
    const FaultCase copyBack{"copy back", {}, {}, [](const Layout&) { return messages::BringBackFailed(1); },
                             std::string(Large, 'p')};
    Check(copyBack, at, before, run);
}

// Takes the write bits from owner, group and others and keeps the rest, so 0755 becomes 0555. On a
// folder this forbids creating, renaming and removing entries, even if the files in it are
// writable. The path must exist, or the call throws.
void ReadOnly(const std::string& path)
{
    fs::permissions(FsPath(path), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

// ReadOnly comes last in the rows that use it, because without root's rights setUp itself could no
// longer add files to that folder.
const FaultCase DeniedCases[] = {
    {"paste_into_read_only_slot_folder",
     [](const Layout& at) {
         at.Put(at.SlotFile(1), "slot 1");
         at.Put(at.SlotFile(2), "slot 2");
         ReadOnly(at.appDir + "2");
     },
     [](const Layout&) { return Op({"paste", "1", "2"}); }, [](const Layout&) { return messages::PasteFailed(1, 2); }},
    {"delete_in_read_only_slot_folder",
     [](const Layout& at) {
         at.Put(at.SlotFile(2), "slot 2");
         ReadOnly(at.appDir + "2");
     },
     [](const Layout&) { return Op({"delete", "2"}); }, [](const Layout&) { return messages::DeleteFailed(2); }},
    {"bring_back_into_read_only_slot_folder",
     [](const Layout& at) {
         at.Put(at.SlotFile(2), "slot 2");
         at.InstallGame("progress");
         // Slot 2 can still be read, so the launch gets as far as the game; only the way back is
         // barred, and "progress" must stay in the game folder.
         ReadOnly(at.appDir + "2");
     },
     [](const Layout&) { return Op({"launch", "2"}); }, [](const Layout&) { return messages::BringBackFailed(2); },
     "progress"},
    {"import_into_read_only_slot_folder",
     [](const Layout& at) {
         at.Put(at.SlotFile(2), "slot 2");
         at.PutSettings(at.SetSettings(), "set");
         at.Put(at.SetFile(2), "set 2");
         ReadOnly(at.appDir + "2");
     },
     [](const Layout& at) { return Op({"import", at.setDir}); },
     [](const Layout&) { return std::string(messages::ImportFailed); }},
    // Every copy is written before any slot changes: slot 1's, already written, goes.
    {"import_that_cannot_write_a_later_copy",
     [](const Layout& at) {
         at.Put(at.SlotFile(1), "slot 1");
         at.Put(at.SlotFile(2), "slot 2");
         at.PutSettings(at.SetSettings(), "set");
         at.Put(at.SetFile(1), "set 1");
         at.Put(at.SetFile(2), "set 2");
         // Slot 1 and the set's save for it differ, so an import that stopped halfway would show
         // as "set 1" in slot 1.
         ReadOnly(at.appDir + "2");
     },
     [](const Layout& at) { return Op({"import", at.setDir}); },
     [](const Layout&) { return std::string(messages::ImportFailed); }},
    {"launch_with_read_only_game_folder",
     [](const Layout& at) {
         at.Put(at.SlotFile(1), "slot 1");
         at.InstallGame("progress");
         ReadOnly(at.gameDir);
     },
     [](const Layout&) { return Op({"launch", "1"}); }, [](const Layout&) { return messages::PutInPlaceFailed(1); }},
    {"export_into_read_only_set_folder",
     [](const Layout& at) {
         at.Put(at.SlotFile(1), "slot 1");
         ReadOnly(at.setDir);
     },
     [](const Layout& at) { return Op({"export", at.setDir}); },
     [](const Layout&) { return std::string(messages::ExportFailed); }, {}, true},
    {"export_that_cannot_write_a_later_copy",
     [](const Layout& at) {
         at.Put(at.SlotFile(1), "slot 1");
         at.Put(at.SlotFile(2), "slot 2");
         at.Put(at.SetFile(1), "set 1");
         at.Put(at.SetFile(2), "set 2");
         ReadOnly(at.setDir + "/2");
     },
     [](const Layout& at) { return Op({"export", at.setDir}); },
     [](const Layout&) { return std::string(messages::ExportFailed); }, {}, true},
    {"store_into_read_only_settings_file",
     [](const Layout& at) {
         at.PutSettings(at.Settings(), "old");
         at.Put(at.SlotFile(1), "slot 1");
         // Only the file loses its write bits. Its folder still permits renaming another file over
         // it, so the row requires that the mark on the file itself be respected.
         ReadOnly(at.Settings());
     },
     [](const Layout&) { return Op({"store"}); },
     [](const Layout& at) { return "plain: " + messages::CannotWrite(at.Settings()); }},
    {"export_with_read_only_settings_file",
     [](const Layout& at) {
         at.PutSettings(at.Settings(), "old");
         at.Put(at.SlotFile(1), "slot 1");
         at.Put(at.SetFile(1), "set 1");
         // The expected message is the one about the settings, not ExportFailed, and "set 1" must
         // survive: the export stops before it touches the set's saves.
         ReadOnly(at.Settings());
     },
     [](const Layout& at) { return Op({"export", at.setDir}); },
     [](const Layout& at) { return "plain: " + messages::CannotWrite(at.Settings()); }},
    {"paste_onto_a_folder_named_like_the_save",
     [](const Layout& at) {
         at.Put(at.SlotFile(1), "slot 1");
         fs::create_directories(FsPath(at.SlotFile(2)));
     },
     [](const Layout&) { return Op({"paste", "1", "2"}); }, [](const Layout&) { return messages::DamagedSlot(2); }},
    {"import_of_a_set_whose_save_is_a_folder",
     [](const Layout& at) {
         at.Put(at.SlotFile(2), "slot 2");
         at.PutSettings(at.SetSettings(), "set");
         fs::create_directories(FsPath(at.SetFile(2)));
     },
     [](const Layout& at) { return Op({"import", at.setDir}); },
     [](const Layout&) { return std::string(messages::ImportFailed); }},
    {"import_of_a_set_whose_slot_folder_is_a_file",
     [](const Layout& at) {
         at.Put(at.SlotFile(3), "slot 3");
         at.PutSettings(at.SetSettings(), "set");
         // No path can lead through a regular file, so the set's save for slot 3 looks absent. The
         // import must fail here and not take the slot for empty and clear "slot 3".
         at.Put(at.setDir + "/3", "not a folder");
     },
     [](const Layout& at) { return Op({"import", at.setDir}); },
     [](const Layout&) { return std::string(messages::ImportFailed); }},
    {"export_into_a_set_whose_slot_folder_is_a_file",
     [](const Layout& at) {
         at.Put(at.SlotFile(4), "slot 4");
         // The obstacle sits at slot 3, which has no save in the program, so the export must fail
         // even over a slot that has nothing to copy.
         at.Put(at.setDir + "/3", "not a folder");
     },
     [](const Layout& at) { return Op({"export", at.setDir}); },
     [](const Layout&) { return std::string(messages::ExportFailed); }, {}, true},
};

// Root may write anywhere: the runs go through setpriv as "nobody" then.
class DeniedTest : public ::testing::TestWithParam<FaultCase> {
protected:
    TempFolder temp;
};

TEST_P(DeniedTest, StopsWithItsMessageAndLosesNothing)
{
    const FaultCase& fault = GetParam();
    const Layout at(temp.Path());
    if (::geteuid() == 0)
        at.GiveToNobody();
    fault.setUp(at);
    // What setUp made as root belongs to root until this second handover. Without it "nobody"
    // could be refused in places the row did not mean, and the case would pass or fail for the
    // wrong reason. The write bits that ReadOnly removed stay removed.
    if (::geteuid() == 0)
        at.GiveToNobody();
    const Snapshot before = TakeSnapshot(at);
    const DriverRun run = RunDriver(at, fault.arguments(at), std::nullopt, true);
    at.WaitForGameEnd();
    Check(fault, at, before, run);
}

INSTANTIATE_TEST_SUITE_P(Faults, DeniedTest, ::testing::ValuesIn(DeniedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// For operations that are expected to succeed on an unusual layout, so these tests do not go
// through Check.
class OutsideTest : public ::testing::Test {
protected:
    TempFolder temp;
};

// A link in a set points outside it: the export replaces the link and leaves the file it
// pointed to alone.
TEST_F(OutsideTest, ExportReplacesALinkInTheSet)
{
    const Layout at(temp.Path());
    at.Put(at.SlotFile(1), "slot 1");
    const std::string outside = at.root + "/outside.dat";
    WriteFile(outside, "someone else's file");
    fs::create_directories(FsPath(at.setDir + "/1"));
    // The first argument is the target and the second the link. The target lies directly under the
    // root, outside the set.
    fs::create_symlink(FsPath(outside), FsPath(at.SetFile(1)));

    const DriverRun run = RunDriver(at, Op({"export", at.setDir}));

    EXPECT_NE(run.output.find(messages::Exported), std::string::npos) << run.output;
    // Reading the set's file alone would not do: an export that wrote through the link would also
    // yield "slot 1" there. The link's absence and the untouched outside file settle it.
    EXPECT_FALSE(fs::is_symlink(FsPath(at.SetFile(1))));
    EXPECT_EQ(ReadFile(at.SetFile(1)), "slot 1");
    EXPECT_EQ(ReadFile(outside), "someone else's file");
}

// The game's folder name is taken whole: spaces, quotes, a leading dash and shell signs
// neither split it nor start anything else.
TEST_F(OutsideTest, TheGameStartsFromAFolderWithAnAwkwardName)
{
    const Layout at(temp.Path(), "-Vardo \"Quil\" 'x' $HOME;ls");
    at.InstallGame("progress");

    const DriverRun run = RunDriver(at, Op({"launch", "1"}));

    EXPECT_TRUE(run.Finished()) << run.output;
    const std::string game = at.prefix + "/dosdevices/c:/Games/-Vardo \"Quil\" 'x' $HOME;ls/JPvard.exe";
    // The game notes its argument count first. A name split at a space would show as a count above
    // 0 or as a shortened path, and an expanded $HOME as a different one.
    EXPECT_EQ(at.GameNotes(), "0\n" + game + "\n");
    EXPECT_EQ(ReadFile(at.SlotFile(1)), "progress");
    EXPECT_FALSE(fs::exists(FsPath(at.GameSave())));
}

}  // namespace
