/*
 * Tests the file layer on real folders: copying, moving, linking, removing, listing, comparing,
 * time stamps, and reading and writing whole files. A test usually builds its files in a
 * TempFolder, makes the call, and then looks at bytes, stamps and the names left in the folder.
 * New content is written to a temporary file beside the target and renamed over it, so a failed
 * call must leave the old target as it was and no extra name. The expected Action in an error
 * tells which of these steps failed. Symbolic links, FIFOs, mounts and file modes are tested
 * outside Windows only.
 */
#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "support/ErrorCheck.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include "support/ScopedMount.h"
#endif

namespace fs = std::filesystem;
using platform::Action;
using platform::ErrorCode;
using platform::FileStamp;

namespace {

// Names in the folder, to find leftovers (temporary files) of a copy.
std::vector<std::string> Entries(const std::string& folder)
{
    // Lists one level, folders included, and hidden names too, so a temporary file that starts
    // with a dot is seen.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(FsPath(folder))) {
        // u8string gives UTF-8 whatever encoding the system uses for paths. Its char8_t string
        // does not convert to std::string, so the bytes are copied over.
        const std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    // A directory iterator promises no order; sorted names can be compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// A stamp as the file system keeps it: Windows counts last-write times in 100 ns units.
FileStamp Stamp(std::int64_t seconds, std::int64_t nanoseconds)
{
#ifdef _WIN32
    // 123456789 becomes 123456700.
    return {seconds, nanoseconds - nanoseconds % 100};
#else
    return {seconds, nanoseconds};
#endif
}


}  // namespace

// --- CopyFileReplacing ---------------------------------------------------------------------

TEST(CopyFileReplacing, ReplacesTargetAndKeepsLastWriteTimeToTheNanosecond)
{
    TempFolder folder;
    const std::string source = folder / "slot/Vardsave.dat";
    const std::string target = folder / "game/Vardsave.dat";
    WriteFile(source, "new save");
    // Longer than the new content on purpose: writing over it without cutting it off would leave a
    // tail of old bytes.
    WriteFile(target, "the old save, longer than the new one");
    SetLastWriteTime(source, 1234567890, 123456789);
    // Makes sure the file system kept the source's time; otherwise the comparisons after the copy
    // would prove nothing.
    ASSERT_EQ(platform::LastWriteStamp(source), Stamp(1234567890, 123456789));

    ASSERT_TRUE(Succeeded(platform::CopyFileReplacing(source, target)));

    EXPECT_EQ(ReadFile(target), "new save");
    EXPECT_EQ(platform::LastWriteStamp(target), Stamp(1234567890, 123456789));
    EXPECT_EQ(platform::LastWriteStamp(target), platform::LastWriteStamp(source));
    EXPECT_EQ(ReadFile(source), "new save");
    // A single name shows that the temporary file became the target and did not stay beside it.
    EXPECT_EQ(Entries(folder / "game"), std::vector<std::string>{"Vardsave.dat"});
}

TEST(CopyFileReplacing, CreatesAMissingTarget)
{
    TempFolder folder;
    // The length is given because the text holds a NUL: four bytes, the NUL and four more make
    // nine.
    WriteFile(folder / "a.dat", std::string("with\0zero", 9));
    // The largest nanosecond count there is: rounding up anywhere would carry into the next
    // second.
    SetLastWriteTime(folder / "a.dat", 1000000000, 999999999);
    ASSERT_TRUE(Succeeded(platform::CopyFileReplacing(folder / "a.dat", folder / "b.dat")));
    EXPECT_EQ(ReadFile(folder / "b.dat"), std::string("with\0zero", 9));
    EXPECT_EQ(platform::LastWriteStamp(folder / "b.dat"), Stamp(1000000000, 999999999));
    EXPECT_EQ(Entries(folder.Path()), (std::vector<std::string>{"a.dat", "b.dat"}));
}

// A batch leaves the flush of the folders to its end; each copy is whole and in place as
// soon as it is renamed, a failed one leaves its target, and a folder that is gone by the end
// is passed over.
TEST(CopyBatch, EveryCopyIsInPlaceBeforeTheFoldersAreFlushed)
{
    TempFolder folder;
    for (int slot = 1; slot <= 3; ++slot) {
        // The slot number seeds the pattern, so a copy that lands in the wrong slot is noticed.
        WriteFile(folder / ("set/" + std::to_string(slot) + "/Vardsave.dat"), Pattern(4096, slot));
        SetLastWriteTime(folder / ("set/" + std::to_string(slot) + "/Vardsave.dat"), 1700000000 + slot, 500);
        WriteFile(folder / ("app/" + std::to_string(slot) + "/Vardsave.dat"), "old");
    }
    {
        platform::CopyBatch batch;
        for (int slot = 1; slot <= 3; ++slot) {
            const std::string target = folder / ("app/" + std::to_string(slot) + "/Vardsave.dat");
            // Write only prepares the copy and returns what RenameIntoPlace needs; the target
            // changes with the rename, which is why its bytes are checked after that.
            const auto copy = batch.Write(folder / ("set/" + std::to_string(slot) + "/Vardsave.dat"), target);
            ASSERT_TRUE(Succeeded(copy));
            ASSERT_TRUE(Succeeded(batch.RenameIntoPlace(*copy)));
            EXPECT_EQ(ReadFile(target), Pattern(4096, slot));
            EXPECT_EQ(platform::LastWriteStamp(target), Stamp(1700000000 + slot, 500));
        }
        // The target is by now the finished copy of slot 1, and a failed Write to the same place
        // must not disturb it.
        EXPECT_FALSE(batch.Write(folder / "set/missing", folder / "app/1/Vardsave.dat"));
        EXPECT_EQ(ReadFile(folder / "app/1/Vardsave.dat"), Pattern(4096, 1));
        // Takes the folder away between its rename and the flush. The loop at the end therefore
        // looks at slots 1 and 2 only.
        fs::remove_all(FsPath(folder / "app/3"));
        batch.FlushFolders();
        EXPECT_EQ(ReadFile(folder / "app/2/Vardsave.dat"), Pattern(4096, 2));
    }
    // Runs after the batch is destroyed, so leftovers that its destructor should have removed
    // would show here.
    for (int slot = 1; slot <= 2; ++slot)
        EXPECT_EQ(Entries(folder / ("app/" + std::to_string(slot))), std::vector<std::string>{"Vardsave.dat"});
}

// Written and flushed, a copy waits beside its target, which keeps its old bytes, until it
// is renamed; what the batch did not rename goes with it, and a copy cut off there (by a
// kill) is what a start-up removes as a leftover.
TEST(CopyBatch, TargetsKeepTheirOldBytesUntilTheirCopyIsRenamed)
{
    TempFolder folder;
    for (int slot = 1; slot <= 2; ++slot) {
        WriteFile(folder / ("set/" + std::to_string(slot)), "new " + std::to_string(slot));
        WriteFile(folder / ("app/" + std::to_string(slot) + "/Vardsave.dat"), "old " + std::to_string(slot));
    }
    {
        platform::CopyBatch batch;
        const auto first = batch.Write(folder / "set/1", folder / "app/1/Vardsave.dat");
        const auto second = batch.Write(folder / "set/2", folder / "app/2/Vardsave.dat");
        ASSERT_TRUE(Succeeded(first));
        ASSERT_TRUE(Succeeded(second));
        // Both copies are flushed before either is renamed, so that a rename never puts unwritten
        // bytes in the place of good ones.
        ASSERT_TRUE(Succeeded(batch.Flush(*first)));
        ASSERT_TRUE(Succeeded(batch.Flush(*second)));
        for (int slot = 1; slot <= 2; ++slot) {
            const std::string slotFolder = folder / ("app/" + std::to_string(slot));
            EXPECT_EQ(ReadFile(slotFolder + "/Vardsave.dat"), "old " + std::to_string(slot));
            const std::vector<std::string> names = Entries(slotFolder);
            // The temporary file and the target. The temporary name comes first in the sorted list
            // because a dot sorts before a capital V.
            ASSERT_EQ(names.size(), 2u);
            EXPECT_TRUE(names[0].starts_with(".Vardsave.dat.quilpik-")) << names[0];
            EXPECT_EQ(ReadFile(slotFolder + "/" + names[0]), "new " + std::to_string(slot));
        }
        ASSERT_TRUE(Succeeded(batch.RenameIntoPlace(*first)));
        EXPECT_EQ(ReadFile(folder / "app/1/Vardsave.dat"), "new 1");
        EXPECT_EQ(Entries(folder / "app/1"), std::vector<std::string>{"Vardsave.dat"});
        // Deletes the second copy while the batch still holds it, as a start-up would after a
        // kill. The rename that follows has nothing left to move: it must fail and leave the old
        // target.
        platform::RemoveLeftoverTemporaries(folder / "app/2");
        EXPECT_EQ(Entries(folder / "app/2"), std::vector<std::string>{"Vardsave.dat"});
        EXPECT_FALSE(batch.RenameIntoPlace(*second));
        EXPECT_EQ(ReadFile(folder / "app/2/Vardsave.dat"), "old 2");
    }
    {
        platform::CopyBatch batch;
        // Written but never renamed: the end of this scope has to remove the temporary file.
        ASSERT_TRUE(Succeeded(batch.Write(folder / "set/2", folder / "app/2/Vardsave.dat")));
    }
    EXPECT_EQ(ReadFile(folder / "app/2/Vardsave.dat"), "old 2");
    EXPECT_EQ(Entries(folder / "app/2"), std::vector<std::string>{"Vardsave.dat"});
}

TEST(CopyFileReplacing, CopiesAnEmptyFile)
{
    TempFolder folder;
    // No bytes to copy is still a copy: the target must end up empty, neither gone nor left with
    // its old content.
    WriteFile(folder / "empty", "");
    WriteFile(folder / "target", "old");
    ASSERT_TRUE(platform::CopyFileReplacing(folder / "empty", folder / "target"));
    EXPECT_EQ(ReadFile(folder / "target"), "");
    EXPECT_TRUE(platform::FileExists(folder / "target"));
}

TEST(CopyFileReplacing, CopiesALargeFileWhole)
{
    TempFolder folder;
    // The extra 17 bytes make the size no multiple of a usual buffer, so the last read is a short
    // one.
    const std::string content = Pattern(24 * 1024 * 1024 + 17);
    WriteFile(folder / "big", content);
    WriteFile(folder / "copy", "old");
    SetLastWriteTime(folder / "big", 1600000000, 5);
    ASSERT_TRUE(Succeeded(platform::CopyFileReplacing(folder / "big", folder / "copy")));
    // Compared inside EXPECT_TRUE so that a failure does not print 24 MiB of bytes.
    EXPECT_TRUE(ReadFile(folder / "copy") == content);
    EXPECT_TRUE(platform::SameContent(folder / "big", folder / "copy"));
    EXPECT_EQ(platform::LastWriteStamp(folder / "copy"), Stamp(1600000000, 5));
}

TEST(CopyFileReplacing, WorksInFoldersWithJapaneseNamesAndSpaces)
{
    TempFolder folder;
    const std::string source = folder / "セーブ データ/スロット 1/Vardsave.dat";
    const std::string target = folder / "ゲーム フォルダ/Vardo Quil/Vardsave.dat";
    WriteFile(source, "データ");
    // The copy does not create its target's folder, so the folder has to exist first.
    ASSERT_TRUE(platform::CreateFolders(folder / "ゲーム フォルダ/Vardo Quil"));
    SetLastWriteTime(source, 1700000000, 250000000);
    ASSERT_TRUE(Succeeded(platform::CopyFileReplacing(source, target)));
    EXPECT_EQ(ReadFile(target), "データ");
    EXPECT_TRUE(platform::FileExists(target));
    EXPECT_TRUE(platform::SameContent(source, target));
    EXPECT_EQ(platform::LastWriteStamp(target), Stamp(1700000000, 250000000));
}

TEST(CopyFileReplacing, FailsForAMissingSourceAndLeavesTheTarget)
{
    TempFolder folder;
    WriteFile(folder / "target", "keep me");
    // The source is opened first, so the error names the source and no temporary file was ever
    // made.
    const auto copied = platform::CopyFileReplacing(folder / "missing", folder / "target");
    EXPECT_FALSE(copied);
    EXPECT_TRUE(IsError(copied, Action::Open, folder / "missing", ErrorCode::NotFound));
    EXPECT_EQ(ReadFile(folder / "target"), "keep me");
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"target"});
}

TEST(CopyFileReplacing, FailsForAFolderAsSource)
{
    TempFolder folder;
    ASSERT_TRUE(platform::CreateFolders(folder / "a folder"));
    WriteFile(folder / "target", "keep me");
    const auto copied = platform::CopyFileReplacing(folder / "a folder", folder / "target");
    EXPECT_FALSE(copied);
    // Systems differ in where they refuse a folder: some when it is opened, others open it and
    // fail at the first read. Either is accepted, as long as the error names the source.
    EXPECT_TRUE(IsError(copied, Action::Open, folder / "a folder") ||
                IsError(copied, Action::Read, folder / "a folder", ErrorCode::IsFolder));
    EXPECT_EQ(ReadFile(folder / "target"), "keep me");
    EXPECT_EQ(Entries(folder.Path()), (std::vector<std::string>{"a folder", "target"}));
}

TEST(CopyFileReplacing, FailsForAFolderAsTargetAndLeavesItWhole)
{
    TempFolder folder;
    WriteFile(folder / "source", "new");
    WriteFile(folder / "target/inside", "inside");
    ASSERT_TRUE(platform::CreateFolders(folder / "empty target"));
    // Fails only at the last step, when the finished temporary file should take the target's name.
    // The folder list at the end shows that this file was removed again.
    const auto copied = platform::CopyFileReplacing(folder / "source", folder / "target");
    EXPECT_FALSE(copied);
    EXPECT_TRUE(IsError(copied, Action::Replace, folder / "target", ErrorCode::IsFolder));
    EXPECT_EQ(ReadFile(folder / "target/inside"), "inside");
    // Not even an empty folder is taken for a file.
    const auto copiedOverEmpty = platform::CopyFileReplacing(folder / "source", folder / "empty target");
    EXPECT_FALSE(copiedOverEmpty);
    EXPECT_TRUE(IsError(copiedOverEmpty, Action::Replace, folder / "empty target", ErrorCode::IsFolder));
    EXPECT_TRUE(platform::FolderExists(folder / "empty target"));
    EXPECT_EQ(Entries(folder.Path()), (std::vector<std::string>{"empty target", "source", "target"}));
}

TEST(CopyFileReplacing, FailsWhenTheTargetFolderCannotHoldFiles)
{
    TempFolder folder;
    WriteFile(folder / "source", "new");
    WriteFile(folder / "not a folder", "a file");
    const auto belowAFile = platform::CopyFileReplacing(folder / "source", folder / "not a folder/target");
    EXPECT_FALSE(belowAFile);
    // The error names the folder, not the target, since the folder is where the temporary file
    // could not be made. No code is demanded here, unlike for the missing folder below.
    EXPECT_TRUE(IsError(belowAFile, Action::CreateTemporary, folder / "not a folder"));
    EXPECT_EQ(ReadFile(folder / "not a folder"), "a file");

    const auto intoMissing = platform::CopyFileReplacing(folder / "source", folder / "missing/target");
    EXPECT_FALSE(intoMissing);
    EXPECT_TRUE(IsError(intoMissing, Action::CreateTemporary, folder / "missing", ErrorCode::NotFound));
    EXPECT_EQ(Entries(folder.Path()), (std::vector<std::string>{"not a folder", "source"}));
}

#ifndef _WIN32

// The rename replaces the name link.dat itself. Opening the target for writing would follow the
// link and overwrite precious.dat instead.
TEST(CopyFileReplacing, ReplacesASymbolicLinkAndLeavesItsTargetAlone)
{
    TempFolder folder;
    WriteFile(folder / "elsewhere/precious.dat", "precious");
    WriteFile(folder / "slot/source.dat", "new content");
    fs::create_symlink(FsPath(folder / "elsewhere/precious.dat"), FsPath(folder / "slot/link.dat"));
    SetLastWriteTime(folder / "slot/source.dat", 1500000000, 42);

    ASSERT_TRUE(Succeeded(platform::CopyFileReplacing(folder / "slot/source.dat", folder / "slot/link.dat")));

    EXPECT_FALSE(fs::is_symlink(FsPath(folder / "slot/link.dat")));
    EXPECT_EQ(ReadFile(folder / "slot/link.dat"), "new content");
    EXPECT_EQ(platform::LastWriteStamp(folder / "slot/link.dat"), Stamp(1500000000, 42));
    EXPECT_EQ(ReadFile(folder / "elsewhere/precious.dat"), "precious");
}

// A copy onto the very file it copies would leave nothing to copy back: refused before the
// target is touched, whatever name leads to it.
TEST(CopyFileReplacing, RefusesToCopyAFileOntoItself)
{
    TempFolder folder;
    WriteFile(folder / "slot/Vardsave.dat", "the only copy");
    // The second path differs as text but leads to the same file, so comparing the two strings
    // would not be enough.
    std::vector<std::string> sameFile = {folder / "slot/Vardsave.dat", folder / "slot/../slot/Vardsave.dat"};
#ifndef _WIN32
    fs::create_directory_symlink(FsPath(folder / "slot"), FsPath(folder / "linked"));
    // A hard link has no path in common with the first name; only the identity of the file gives
    // it away.
    fs::create_hard_link(FsPath(folder / "slot/Vardsave.dat"), FsPath(folder / "hard.dat"));
    sameFile.push_back(folder / "linked/Vardsave.dat");
    sameFile.push_back(folder / "hard.dat");
#endif
    for (const std::string& target : sameFile) {
        const auto copied = platform::CopyFileReplacing(folder / "slot/Vardsave.dat", target);
        EXPECT_FALSE(copied) << target;
        EXPECT_EQ(copied.error().code, ErrorCode::SameFile) << target;
        // Checked after each attempt, because the source is also the target and a truncated target
        // would be lost data.
        EXPECT_EQ(ReadFile(folder / "slot/Vardsave.dat"), "the only copy");
    }
}

#ifndef _WIN32
// A FIFO or a device is no file: reading one is refused at once instead of waiting for a
// writer that never comes, or reading without end.
TEST(WholeFile, SpecialFilesAreRefusedAtOnce)
{
    TempFolder folder;
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    // Reached through a link, so the check has to look at what the link leads to, not at the link.
    fs::create_symlink("/dev/zero", FsPath(folder / "zero"));
    for (const std::string& path : {folder / "fifo", folder / "zero"}) {
        const auto read = platform::ReadWholeFile(path);
        EXPECT_FALSE(read) << path;
        EXPECT_EQ(read.error().code, ErrorCode::NotAFile) << path;
        const auto copied = platform::CopyFileReplacing(path, folder / "copy");
        EXPECT_FALSE(copied) << path;
        EXPECT_EQ(copied.error().code, ErrorCode::NotAFile) << path;
        // The source is refused before anything is created at the target.
        EXPECT_FALSE(fs::exists(FsPath(folder / "copy")));
    }
}

// A link is reported as Link even though it leads to a file, whereas FileExists follows it and
// answers true. Use this one where the entry itself matters.
TEST(KindOf, TellsWhatAPathNamesWithoutFollowingALink)
{
    TempFolder folder;
    WriteFile(folder / "file", "x");
    fs::create_directories(FsPath(folder / "folder"));
    fs::create_symlink(FsPath(folder / "file"), FsPath(folder / "link"));
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(platform::KindOf(folder / "file"), platform::EntryKind::File);
    EXPECT_EQ(platform::KindOf(folder / "folder"), platform::EntryKind::Folder);
    EXPECT_EQ(platform::KindOf(folder / "link"), platform::EntryKind::Link);
    EXPECT_EQ(platform::KindOf(folder / "fifo"), platform::EntryKind::Other);
    EXPECT_EQ(platform::KindOf(folder / "missing"), platform::EntryKind::Missing);
}
#endif

// Links are treated differently on the two sides: a source link is followed, with the bytes and
// time of the real file, while a target link is replaced.
TEST(CopyFileReplacing, CopiesThroughASymbolicLinkAsSource)
{
    TempFolder folder;
    WriteFile(folder / "real", "real content");
    SetLastWriteTime(folder / "real", 1400000000, 7);
    fs::create_symlink(FsPath(folder / "real"), FsPath(folder / "link"));
    ASSERT_TRUE(platform::CopyFileReplacing(folder / "link", folder / "copy"));
    EXPECT_EQ(ReadFile(folder / "copy"), "real content");
    EXPECT_EQ(platform::LastWriteStamp(folder / "copy"), Stamp(1400000000, 7));
}

TEST(CopyFileReplacing, RemovesItsTemporaryFileWhenReadingTheSourceFails)
{
    // /proc/self/mem opens, but reading it at offset 0 fails: the temporary file already
    // exists by then and must go again.
    TempFolder folder;
    WriteFile(folder / "target", "keep me");
    const auto copied = platform::CopyFileReplacing("/proc/self/mem", folder / "target");
    EXPECT_FALSE(copied);
    // The error names the target with Action::Copy although it was the read that failed: by this
    // point both files are open and the failure belongs to the copying.
    EXPECT_TRUE(IsError(copied, Action::Copy, folder / "target"));
    EXPECT_EQ(ReadFile(folder / "target"), "keep me");
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"target"});
}

TEST(CopyFileReplacing, FailsInAReadOnlyFolderAndLeavesTheOldTarget)
{
    // Root ignores the folder's mode, so the copy would succeed and the test would fail for no
    // fault of the code.
    if (geteuid() == 0)
        GTEST_SKIP() << "runs as root, which writes into read-only folders anyway; the "
                        "failure paths are covered by the other failure tests";
    TempFolder folder;
    WriteFile(folder / "source", "new");
    WriteFile(folder / "locked/target", "old");
    // Read and execute without write: the checks below can still list the folder and read the
    // target, but no new name can be created in it. The old file's own mode does not matter, since
    // it is not opened for writing.
    fs::permissions(FsPath(folder / "locked"), fs::perms::owner_read | fs::perms::owner_exec);
    const auto copied = platform::CopyFileReplacing(folder / "source", folder / "locked/target");
    EXPECT_FALSE(copied);
    EXPECT_TRUE(IsError(copied, Action::CreateTemporary, folder / "locked", ErrorCode::AccessDenied));
    EXPECT_EQ(ReadFile(folder / "locked/target"), "old");
    EXPECT_EQ(Entries(folder / "locked"), std::vector<std::string>{"target"});
}

TEST(CopyFileReplacing, HandlesATargetNameNearTheLengthLimit)
{
    // 250 bytes: a temporary name made of ".", the whole name and a suffix would not fit.
    TempFolder folder;
    std::string name;
    // Each of these characters takes three bytes in UTF-8: 82 times 3 is 246, and ".dat" makes
    // 250. The usual limit is 255 bytes, so the temporary name has to be shortened.
    for (int i = 0; i < 82; ++i)
        name += "あ";
    name += ".dat";
    ASSERT_EQ(name.size(), 250u);
    WriteFile(folder / "source", "x");
    ASSERT_TRUE(Succeeded(platform::CopyFileReplacing(folder / "source", folder / name)));
    // Writing a whole file needs a temporary name as well and must pass the same limit.
    ASSERT_TRUE(Succeeded(platform::WriteWholeFile(folder / name, "y")));
    EXPECT_EQ(ReadFile(folder / name), "y");
    EXPECT_EQ(Entries(folder.Path()), (std::vector<std::string>{"source", name}));
}

TEST(CopyFileReplacing, GivesTheCopyTheModeOfTheSource)
{
    TempFolder folder;
    WriteFile(folder / "source", "x");
    fs::permissions(FsPath(folder / "source"), fs::perms(0640));
    // With this mask a file made with the default mode would get 0644, which differs from the
    // expected 0640 whatever mask the tests were started with. The mask belongs to the whole
    // process, so it is restored right after the copy.
    const mode_t mask = umask(022);
    ASSERT_TRUE(platform::CopyFileReplacing(folder / "source", folder / "copy"));
    umask(mask);
    EXPECT_EQ(fs::status(FsPath(folder / "copy")).permissions() & fs::perms::all, fs::perms(0640));
}

TEST(CopyFileReplacing, ANameTooLongIsReportedAsSuch)
{
    TempFolder folder;
    WriteFile(folder / "source", "x");
    // 300 bytes, past the usual 255 for one name.
    const std::string tooLong = folder / std::string(300, 'x');
    const auto copied = platform::CopyFileReplacing(tooLong, folder / "target");
    EXPECT_FALSE(copied);
    EXPECT_TRUE(IsError(copied, Action::Open, tooLong, ErrorCode::NameTooLong));
    // The system's own error number is kept next to the portable code.
    EXPECT_EQ(copied.error().systemCode, ENAMETOOLONG);
}

#endif  // _WIN32

// Windows and Wine open a file whatever the case of its name; among names that differ only
// so, the name asked for wins, then the first in byte order.
TEST(PathIgnoringCase, FindsTheEntryThatWindowsWouldOpen)
{
    TempFolder folder;
    // The folder is passed with its separator at the end, and the result is that text followed by
    // the name.
    const std::string dir = folder.Path() + platform::PathSeparator;
    // With no match, or no such folder, the name comes back as it was asked for, so the result can
    // still serve as the path of a file yet to be created.
    EXPECT_EQ(platform::PathIgnoringCase(dir, "Vardsave.dat"), dir + "Vardsave.dat");
    EXPECT_EQ(platform::PathIgnoringCase(dir + "missing" + platform::PathSeparator, "Vardsave.dat"),
              dir + "missing" + platform::PathSeparator + "Vardsave.dat");
#ifndef _WIN32
    WriteFile(dir + "vardSAVE.dat", "one");
    // Begins with the name asked for but is longer: the whole name has to match, not its start.
    WriteFile(dir + "Vardsave.dat.old", "not it");
    EXPECT_EQ(platform::PathIgnoringCase(dir, "Vardsave.dat"), dir + "vardSAVE.dat");
    // Neither name is spelled as asked, so byte order decides: V (0x56) comes before v (0x76).
    WriteFile(dir + "VARDSAVE.DAT", "two");
    EXPECT_EQ(platform::PathIgnoringCase(dir, "Vardsave.dat"), dir + "VARDSAVE.DAT");
    // The exact spelling wins although VARDSAVE.DAT still sorts before it.
    WriteFile(dir + "Vardsave.dat", "three");
    EXPECT_EQ(platform::PathIgnoringCase(dir, "Vardsave.dat"), dir + "Vardsave.dat");
    // Every letter counts, not ASCII alone, as in Wine.
    WriteFile(dir + "ÉTÉ 表.DAT", "four");
    EXPECT_EQ(platform::PathIgnoringCase(dir, "été 表.dat"), dir + "ÉTÉ 表.DAT");
#else
    WriteFile(dir + "VARDSAVE.DAT", "two");
    // Windows ignores case by itself, so the returned spelling is not checked, only that it opens
    // the right file.
    EXPECT_EQ(ReadFile(platform::PathIgnoringCase(dir, "Vardsave.dat")), "two");
#endif
}

// --- FileExists, FolderExists, CreateFolders ----------------------------------------------

TEST(FileExists, IsTrueOnlyForFiles)
{
    TempFolder folder;
    WriteFile(folder / "file", "x");
    ASSERT_TRUE(platform::CreateFolders(folder / "folder"));
    EXPECT_TRUE(platform::FileExists(folder / "file"));
    EXPECT_FALSE(platform::FileExists(folder / "folder"));
    EXPECT_FALSE(platform::FileExists(folder / "missing"));
    // A path that runs through a file, like an empty one, is answered with a plain false.
    EXPECT_FALSE(platform::FileExists(folder / "file/below"));
    EXPECT_FALSE(platform::FileExists(""));
    EXPECT_TRUE(platform::FolderExists(folder / "folder"));
    EXPECT_FALSE(platform::FolderExists(folder / "file"));
    EXPECT_FALSE(platform::FolderExists(folder / "missing"));
}

#ifndef _WIN32
// What counts is the end of the link: a link to a folder is no file, and a link to nothing is
// neither.
TEST(FileExists, FollowsSymbolicLinks)
{
    TempFolder folder;
    WriteFile(folder / "file", "x");
    ASSERT_TRUE(platform::CreateFolders(folder / "folder"));
    fs::create_symlink(FsPath(folder / "file"), FsPath(folder / "to file"));
    fs::create_symlink(FsPath(folder / "folder"), FsPath(folder / "to folder"));
    fs::create_symlink(FsPath(folder / "missing"), FsPath(folder / "dangling"));
    EXPECT_TRUE(platform::FileExists(folder / "to file"));
    EXPECT_FALSE(platform::FileExists(folder / "to folder"));
    EXPECT_FALSE(platform::FileExists(folder / "dangling"));
    EXPECT_TRUE(platform::FolderExists(folder / "to folder"));
}
#endif

TEST(CreateFolders, CreatesMissingParents)
{
    TempFolder folder;
    const std::string path = folder / "セーブ データ/スロット 01/中";
    ASSERT_TRUE(Succeeded(platform::CreateFolders(path)));
    EXPECT_TRUE(platform::FolderExists(path));
    // Already there: still done.
    EXPECT_TRUE(Succeeded(platform::CreateFolders(path)));
    // A separator at the end must not be taken for one more folder with an empty name.
    EXPECT_TRUE(Succeeded(platform::CreateFolders(path + "/")));
    EXPECT_TRUE(Succeeded(platform::CreateFolders(folder.Path())));
}

// An existing folder counts as success, but an existing file does not: the caller could not put
// anything into it.
TEST(CreateFolders, FailsWhereAFileHoldsTheName)
{
    TempFolder folder;
    WriteFile(folder / "file", "x");
    const auto atAFile = platform::CreateFolders(folder / "file");
    EXPECT_FALSE(atAFile);
    EXPECT_TRUE(IsError(atAFile, Action::CreateFolder, folder / "file", ErrorCode::NotAFolder));
    const auto belowAFile = platform::CreateFolders(folder / "file/below/deeper");
    EXPECT_FALSE(belowAFile);
    // The error names the whole path that was asked for, not the part where creation stopped.
    EXPECT_TRUE(IsError(belowAFile, Action::CreateFolder, folder / "file/below/deeper"));
    EXPECT_EQ(ReadFile(folder / "file"), "x");
}

// --- RemoveFile -----------------------------------------------------------------------------

TEST(RemoveFile, RemovesAFile)
{
    TempFolder folder;
    WriteFile(folder / "スロット 1.dat", "x");
    EXPECT_TRUE(Succeeded(platform::RemoveFile(folder / "スロット 1.dat")));
    EXPECT_FALSE(platform::FileExists(folder / "スロット 1.dat"));
    EXPECT_TRUE(Entries(folder.Path()).empty());
}

// The result that matters is that no such file is there, so a caller need not check first and may
// repeat the call.
TEST(RemoveFile, CountsAnAbsentFileAsRemoved)
{
    TempFolder folder;
    EXPECT_TRUE(Succeeded(platform::RemoveFile(folder / "missing")));
    EXPECT_TRUE(platform::RemoveFile(folder / "missing"));
}

TEST(RemoveFile, FailsForAFolder)
{
    TempFolder folder;
    // The folder is empty on purpose: std::filesystem::remove would delete it, so the refusal has
    // to come from a check of its own.
    ASSERT_TRUE(platform::CreateFolders(folder / "folder"));
    const auto removed = platform::RemoveFile(folder / "folder");
    EXPECT_FALSE(removed);
    EXPECT_TRUE(IsError(removed, Action::Remove, folder / "folder", ErrorCode::IsFolder));
    EXPECT_TRUE(platform::FolderExists(folder / "folder"));
}

#ifndef _WIN32
// Unlike a copy's source, the path is not followed here; following it would delete the real file
// and leave a dangling link.
TEST(RemoveFile, RemovesALinkButNotWhatItPointsAt)
{
    TempFolder folder;
    WriteFile(folder / "real", "x");
    fs::create_symlink(FsPath(folder / "real"), FsPath(folder / "link"));
    ASSERT_TRUE(platform::RemoveFile(folder / "link"));
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"real"});
}
#endif

// --- MoveFileReplacing ----------------------------------------------------------------------

TEST(MoveFileReplacing, PutsTheFileOverTheTargetWithItsTime)
{
    TempFolder folder;
    const std::string game = folder / "game/Vardsave.dat";
    const std::string slot = folder / "スロット 1/Vardsave.dat";
    WriteFile(game, "progress");
    WriteFile(slot, "the old save, longer than the new one");
    // A move has to keep this stamp, since the file stays the same one and only its name changes.
    SetLastWriteTime(game, 1234567890, 123456789);

    ASSERT_TRUE(platform::MoveFileReplacing(game, slot));

    EXPECT_EQ(ReadFile(slot), "progress");
    EXPECT_EQ(platform::LastWriteStamp(slot), Stamp(1234567890, 123456789));
    // The source's name must be gone, which is the difference from a copy.
    EXPECT_TRUE(Entries(folder / "game").empty());
    EXPECT_EQ(Entries(folder / "スロット 1"), std::vector<std::string>{"Vardsave.dat"});
}

namespace {

// Every file under a folder with its bytes (a link with what it points at), to see that
// nothing changed.
std::map<std::string, std::string> Contents(const std::string& folder)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(FsPath(folder))) {
        const std::string path = entry.path().string();
        // Asked first because is_regular_file follows links: a link to a file would otherwise be
        // recorded as an ordinary file and a change of its kind could go unseen.
        if (entry.is_symlink())
            contents[path] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            contents[path] = ReadFile(path);
        else
            contents[path] = "folder";
    }
    return contents;
}

}  // namespace

// Where a move could lose the file or leave one file under two names, it is refused before
// anything changes, and the caller copies instead.
TEST(MoveFileReplacing, RefusesWhatItCannotMoveAloneAndChangesNothing)
{
    struct Case {
        const char* what;
        std::string source;  // in a folder with game/Vardsave.dat and slot/Vardsave.dat
        std::string target;
        // Runs after the two ordinary files are written and changes them into the case at hand.
        // Empty where they already are the case, so it is tested before it is called.
        std::function<void(const TempFolder&)> prepare;
    };
    const std::vector<Case> cases = {
        {"no such file", "game/none.dat", "slot/Vardsave.dat", {}},
        {"a folder as target", "game/Vardsave.dat", "slot/Vardsave.dat",
         [](const TempFolder& folder) {
             // The file has to go first, since the same name is then needed for a folder.
             fs::remove(FsPath(folder / "slot/Vardsave.dat"));
             WriteFile(folder / "slot/Vardsave.dat/inside.dat", "kept");
         }},
        {"the file itself by another path", "game/Vardsave.dat", "game/../game/Vardsave.dat", {}},
#ifndef _WIN32
        {"a link as source", "game/link.dat", "slot/Vardsave.dat",
         [](const TempFolder& folder) {
             // A rename would move the link and leave the game's file where it is, so the slot
             // would hold only a pointer to it.
             fs::create_symlink(FsPath(folder / "game/Vardsave.dat"), FsPath(folder / "game/link.dat"));
         }},
        {"a file with a second name", "game/Vardsave.dat", "slot/Vardsave.dat",
         [](const TempFolder& folder) {
             // After a rename, other.dat and the slot would be one file, and a write through
             // either name would show under both.
             fs::create_hard_link(FsPath(folder / "game/Vardsave.dat"), FsPath(folder / "game/other.dat"));
         }},
#endif
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.what);
        TempFolder folder;
        WriteFile(folder / "game/Vardsave.dat", "progress");
        WriteFile(folder / "slot/Vardsave.dat", "old save");
        if (refused.prepare)
            refused.prepare(folder);
        // The whole tree is recorded, links and folders included, so a half-done move or a stray
        // temporary file makes the comparison below fail.
        const auto before = Contents(folder.Path());

        EXPECT_FALSE(platform::MoveFileReplacing(folder / refused.source, folder / refused.target));

        EXPECT_EQ(Contents(folder.Path()), before);
    }
}

#ifndef _WIN32
TEST(MoveFileReplacing, LeavesAFileOnAnotherFileSystemWhereItIs)
{
    TempFolder folder;
    fs::create_directories(FsPath(folder / "game"));
    // Puts a second file system on the game folder, because a rename cannot cross from one to
    // another. Mounting may not be allowed where the tests run, in which case the test is skipped.
    const ScopedMount volume(folder / "game", "tmpfs", "size=1m");
    if (!volume.Mounted())
        GTEST_SKIP() << volume.Why();
    // Written after the mount; a file put there earlier would be hidden by it.
    WriteFile(folder / "game/Vardsave.dat", "progress");
    WriteFile(folder / "slot/Vardsave.dat", "old save");

    EXPECT_FALSE(platform::MoveFileReplacing(folder / "game/Vardsave.dat", folder / "slot/Vardsave.dat"));

    EXPECT_EQ(ReadFile(folder / "game/Vardsave.dat"), "progress");
    EXPECT_EQ(ReadFile(folder / "slot/Vardsave.dat"), "old save");
}
#endif

// --- LinkFile -------------------------------------------------------------------------------

// The second name keeps the file's bytes and time whatever replaces the first one.
TEST(LinkFile, GivesTheFileASecondNameThatOutlivesTheFirst)
{
    TempFolder folder;
    WriteFile(folder / "slot/Vardsave.dat", "old save");
    SetLastWriteTime(folder / "slot/Vardsave.dat", 1700000000, 500);
    // Neither this folder nor its parents are created by LinkFile, as the refusals below show.
    fs::create_directories(FsPath(folder / "history"));

    ASSERT_TRUE(Succeeded(platform::LinkFile(folder / "slot/Vardsave.dat", folder / "history/1.dat")));
    WriteFile(folder / "new", "new save");
    // Leaves the second name alone only because the copy is renamed over the first. Writing into
    // the existing file would change the bytes under both names.
    ASSERT_TRUE(platform::CopyFileReplacing(folder / "new", folder / "slot/Vardsave.dat"));

    EXPECT_EQ(ReadFile(folder / "slot/Vardsave.dat"), "new save");
    EXPECT_EQ(ReadFile(folder / "history/1.dat"), "old save");
    EXPECT_EQ(platform::LastWriteStamp(folder / "history/1.dat"), Stamp(1700000000, 500));
    // Removing one name of a hard-linked file keeps the data as long as another name remains.
    ASSERT_TRUE(platform::RemoveFile(folder / "slot/Vardsave.dat"));
    EXPECT_EQ(ReadFile(folder / "history/1.dat"), "old save");
}

// An existing name is never replaced, unlike with a copy or a move: a taken name is a refusal, and
// the file that holds it keeps its bytes.
TEST(LinkFile, RefusesWhatItCannotNameAgainAndChangesNothing)
{
    struct Case {
        const char* what;
        std::string existing;
        std::string newName;
        std::function<void(const TempFolder&)> prepare;
    };
    const std::vector<Case> cases = {
        {"no such file", "slot/none.dat", "history/1.dat", {}},
        {"a name that is taken", "slot/Vardsave.dat", "history/taken.dat", {}},
        {"a folder", "slot", "history/1.dat", {}},
        {"into a missing folder", "slot/Vardsave.dat", "missing/1.dat", {}},
#ifndef _WIN32
        {"a link", "slot/link.dat", "history/1.dat",
         [](const TempFolder& folder) {
             fs::create_symlink(FsPath(folder / "slot/Vardsave.dat"), FsPath(folder / "slot/link.dat"));
         }},
#endif
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.what);
        TempFolder folder;
        WriteFile(folder / "slot/Vardsave.dat", "save");
        // Also creates the history folder, so that only the row with the missing folder fails for
        // that reason.
        WriteFile(folder / "history/taken.dat", "other");
        if (refused.prepare)
            refused.prepare(folder);
        const auto before = Entries(folder / "slot");

        const auto linked = platform::LinkFile(folder / refused.existing, folder / refused.newName);

        EXPECT_FALSE(linked);
        // Each refusal has to name some path for the message to the user; which of the two is left
        // open.
        EXPECT_FALSE(linked.error().path.empty());
        EXPECT_EQ(Entries(folder / "slot"), before);
        EXPECT_EQ(Entries(folder / "history"), std::vector<std::string>{"taken.dat"});
        EXPECT_EQ(ReadFile(folder / "history/taken.dat"), "other");
    }
}

#ifndef _WIN32
TEST(LinkFile, RefusesAnotherFileSystem)
{
    TempFolder folder;
    // The folder must exist before something can be mounted on it.
    fs::create_directories(FsPath(folder / "history"));
    const ScopedMount volume(folder / "history", "tmpfs", "size=1m");
    if (!volume.Mounted())
        GTEST_SKIP() << volume.Why();
    WriteFile(folder / "slot/Vardsave.dat", "save");

    // A hard link is a second name within one file system, so it cannot reach into the mounted
    // one.
    EXPECT_FALSE(platform::LinkFile(folder / "slot/Vardsave.dat", folder / "history/1.dat"));

    EXPECT_EQ(Entries(folder / "history"), std::vector<std::string>{});
}
#endif

// --- FileNamesIn ----------------------------------------------------------------------------

TEST(FileNamesIn, ListsTheRegularFilesOnly)
{
    TempFolder folder;
    WriteFile(folder / "a.dat", "a");
    WriteFile(folder / "バージョン.dat", "b");
    WriteFile(folder / "folder/inside.dat", "c");
#ifndef _WIN32
    // Left out of the list although it leads to a regular file: links are not followed here.
    fs::create_symlink(FsPath(folder / "a.dat"), FsPath(folder / "link.dat"));
#endif
    // The names come in no promised order, so they are sorted before the comparison.
    auto names = platform::FileNamesIn(folder.Path());
    ASSERT_TRUE(Succeeded(names));
    std::sort(names->begin(), names->end());
    EXPECT_EQ(*names, (std::vector<std::string>{"a.dat", "バージョン.dat"}));
    // A folder that cannot be listed is no empty one.
    EXPECT_TRUE(IsError(platform::FileNamesIn(folder / "missing"), Action::Read, folder / "missing",
                        ErrorCode::NotFound));
    // A file in place of the folder is an error as well; only the action and the path are fixed,
    // not the code.
    EXPECT_TRUE(IsError(platform::FileNamesIn(folder / "a.dat"), Action::Read, folder / "a.dat"));
}

// --- Last-write time ------------------------------------------------------------------------

TEST(LastWriteStamp, ComparesExactly)
{
    TempFolder folder;
    WriteFile(folder / "a", "a");
    WriteFile(folder / "b", "b");
    WriteFile(folder / "c", "c");
    SetLastWriteTime(folder / "a", 1700000000, 100);
    SetLastWriteTime(folder / "b", 1700000000, 100);
    // The difference of 100 ns is the smallest that Windows can keep, so the test holds there too.
    SetLastWriteTime(folder / "c", 1700000000, 200);
    ASSERT_TRUE(platform::LastWriteStamp(folder / "a").has_value());
    EXPECT_EQ(platform::LastWriteStamp(folder / "a"), platform::LastWriteStamp(folder / "b"));
    EXPECT_NE(platform::LastWriteStamp(folder / "a"), platform::LastWriteStamp(folder / "c"));
    EXPECT_EQ(platform::LastWriteStamp(folder / "c"), Stamp(1700000000, 200));
    // Now the nanoseconds are equal and the seconds differ by one: both parts have to take part in
    // the comparison.
    SetLastWriteTime(folder / "c", 1700000001, 100);
    EXPECT_NE(platform::LastWriteStamp(folder / "a"), platform::LastWriteStamp(folder / "c"));
}

// A moment in local time is what a file written at that moment shows, in summer and winter.
TEST(LocalTimeAt, IsTheLocalTimeOfAFileWrittenThen)
{
    TempFolder folder;
    WriteFile(folder / "save", "x");
    // The first two moments lie in November and July, so a zone with summer time is tried on both
    // sides of the change. The last is above 2147483647, where a 32-bit time would overflow.
    for (const std::int64_t moment : {1700000000LL, 1720000000LL, 0LL, 4102444799LL}) {
        SCOPED_TRACE(moment);
        SetLastWriteTime(folder / "save", moment, 0);
        const auto file = platform::LastWriteLocalTime(folder / "save");
        const auto time = platform::LocalTimeAt(moment);
        ASSERT_TRUE(file.has_value());
        ASSERT_TRUE(time.has_value());
        // As vectors, a failure prints all six numbers of both times at once.
        EXPECT_EQ((std::vector<int>{time->year, time->month, time->day, time->hour, time->minute, time->second}),
                  (std::vector<int>{file->year, file->month, file->day, file->hour, file->minute, file->second}));
    }
#ifndef _WIN32
    // In this notation the sign is reversed: -9 is nine hours ahead of UTC. 22:13:20 plus nine
    // hours is 31:13:20, that is 07:13:20 on the next day.
    ScopedTimeZone zone("JST-9");
    const auto time = platform::LocalTimeAt(1700000000);  // 2023-11-14 22:13:20 UTC
    ASSERT_TRUE(time.has_value());
    EXPECT_EQ((std::vector<int>{time->year, time->month, time->day, time->hour, time->minute, time->second}),
              (std::vector<int>{2023, 11, 15, 7, 13, 20}));
#endif
}

TEST(LastWriteStamp, IsEmptyForAMissingFile)
{
    // A missing file gives an empty optional, not a zero stamp, which would be a real moment in
    // 1970.
    TempFolder folder;
    EXPECT_FALSE(platform::LastWriteStamp(folder / "missing").has_value());
    EXPECT_FALSE(platform::LastWriteLocalTime(folder / "missing").has_value());
}

#ifdef _WIN32
// Windows takes the time zone from the system's settings, never from TZ: the C runtime's
// localtime without TZ gives the same zone.
TEST(LastWriteLocalTime, IsInTheSystemTimeZone)
{
    TempFolder folder;
    WriteFile(folder / "save", "x");
    // One nanosecond short of the next second: the fraction has to be dropped, not rounded.
    SetLastWriteTime(folder / "save", 1700000000, 999999999);
    ScopedTimeZone zone("");
    const __time64_t seconds = 1700000000;
    std::tm local{};
    ASSERT_EQ(_localtime64_s(&local, &seconds), 0);
    const auto time = platform::LastWriteLocalTime(folder / "save");
    ASSERT_TRUE(time.has_value());
    // std::tm counts years from 1900 and months from 0.
    EXPECT_EQ(time->year, local.tm_year + 1900);
    EXPECT_EQ(time->month, local.tm_mon + 1);
    EXPECT_EQ(time->day, local.tm_mday);
    EXPECT_EQ(time->hour, local.tm_hour);
    EXPECT_EQ(time->minute, local.tm_min);
    EXPECT_EQ(time->second, local.tm_sec);
}
#else
TEST(LastWriteLocalTime, IsInTheLocalTimeZone)
{
    TempFolder folder;
    WriteFile(folder / "save", "x");
    SetLastWriteTime(folder / "save", 1700000000, 999999999);  // 2023-11-14 22:13:20 UTC
    {
        // The zone is spelled out with its offset, so the test does not depend on an installed
        // time zone database.
        ScopedTimeZone zone("UTC0");
        const auto time = platform::LastWriteLocalTime(folder / "save");
        ASSERT_TRUE(time.has_value());
        EXPECT_EQ(time->year, 2023);
        EXPECT_EQ(time->month, 11);
        EXPECT_EQ(time->day, 14);
        EXPECT_EQ(time->hour, 22);
        EXPECT_EQ(time->minute, 13);
        // The file's time is 20.999999999 seconds; 21 would mean that the fraction was rounded up.
        EXPECT_EQ(time->second, 20);
    }
    {
        ScopedTimeZone zone("JST-9");  // Japan: nine hours ahead, the next day
        const auto time = platform::LastWriteLocalTime(folder / "save");
        ASSERT_TRUE(time.has_value());
        EXPECT_EQ(time->year, 2023);
        EXPECT_EQ(time->month, 11);
        EXPECT_EQ(time->day, 15);
        EXPECT_EQ(time->hour, 7);
        EXPECT_EQ(time->minute, 13);
        EXPECT_EQ(time->second, 20);
    }
}
#endif

// --- SameContent ----------------------------------------------------------------------------

TEST(SameContent, ComparesBytes)
{
    TempFolder folder;
    WriteFile(folder / "a", "same bytes");
    WriteFile(folder / "b", "same bytes");
    // Same length, and only the last byte differs.
    WriteFile(folder / "c", "same byteS");
    // Starts with all of a's bytes. It is compared in both orders below, so that reaching the end
    // of either file first is not taken for equality.
    WriteFile(folder / "d", "same bytes and more");
    WriteFile(folder / "e1", "");
    WriteFile(folder / "e2", "");
    EXPECT_TRUE(platform::SameContent(folder / "a", folder / "b"));
    EXPECT_TRUE(platform::SameContent(folder / "a", folder / "a"));
    EXPECT_FALSE(platform::SameContent(folder / "a", folder / "c"));
    EXPECT_FALSE(platform::SameContent(folder / "a", folder / "d"));
    EXPECT_FALSE(platform::SameContent(folder / "d", folder / "a"));
    EXPECT_TRUE(platform::SameContent(folder / "e1", folder / "e2"));
    EXPECT_FALSE(platform::SameContent(folder / "e1", folder / "a"));
}

// A file that cannot be read equals nothing, itself included, so a true answer always means that
// the bytes were seen.
TEST(SameContent, IsFalseWhenAFileCannotBeRead)
{
    TempFolder folder;
    // Empty on purpose: a failed read treated as no bytes would make this file equal to the
    // missing one.
    WriteFile(folder / "a", "");
    ASSERT_TRUE(platform::CreateFolders(folder / "folder"));
    EXPECT_FALSE(platform::SameContent(folder / "a", folder / "missing"));
    EXPECT_FALSE(platform::SameContent(folder / "missing", folder / "a"));
    EXPECT_FALSE(platform::SameContent(folder / "missing", folder / "missing"));
    EXPECT_FALSE(platform::SameContent(folder / "folder", folder / "folder"));
}

TEST(SameContent, ComparesLargeFilesToTheLastByte)
{
    TempFolder folder;
    // The five bytes past 3 MiB leave a short last piece, and the byte changed first lies in it.
    std::string content = Pattern(3 * 1024 * 1024 + 5, 1);
    WriteFile(folder / "a", content);
    WriteFile(folder / "b", content);
    EXPECT_TRUE(platform::SameContent(folder / "a", folder / "b"));
    content.back() ^= 1;
    WriteFile(folder / "b", content);
    EXPECT_FALSE(platform::SameContent(folder / "a", folder / "b"));
    // Flipping the same bit again restores the byte, so the change in the middle is the only
    // difference in the last comparison.
    content.back() ^= 1;
    content[2 * 1024 * 1024 + 3] ^= 0x40;
    WriteFile(folder / "b", content);
    EXPECT_FALSE(platform::SameContent(folder / "a", folder / "b"));
}

// --- ReadWholeFile, WriteWholeFile ------------------------------------------------------------

TEST(WholeFile, WritesAndReadsBytesAsTheyAre)
{
    TempFolder folder;
    const std::string path = folder / "設定 ファイル/QUILPIK.INI";
    ASSERT_TRUE(platform::CreateFolders(folder / "設定 ファイル"));
    // The line ends and the bytes that are not UTF-8 would show any conversion on the way to the
    // disk and back.
    const char bytes[] = "[Slot]\r\nName=\x95\x5C\x83\x5C\r\n\0end";
    // sizeof counts the NUL inside the text as well as the one that ends it; only the latter is
    // taken off. Measuring with strlen would lose "end".
    const std::string content(bytes, sizeof bytes - 1);
    ASSERT_TRUE(Succeeded(platform::WriteWholeFile(path, content)));
    EXPECT_EQ(ReadFile(path), content);
    const auto read = platform::ReadWholeFile(path);
    ASSERT_TRUE(Succeeded(read));
    EXPECT_EQ(*read, content);
    EXPECT_EQ(Entries(folder / "設定 ファイル"), std::vector<std::string>{"QUILPIK.INI"});
}

TEST(WholeFile, ReplacesTheWholeOldContent)
{
    TempFolder folder;
    WriteFile(folder / "file", "a long old content that is longer than the new");
    // A time far in the past, so the new stamp is sure to differ however coarse the file system's
    // clock is. Writing gives the file a new time, unlike a copy, which carries the source's.
    SetLastWriteTime(folder / "file", 1000000000, 0);
    ASSERT_TRUE(Succeeded(platform::WriteWholeFile(folder / "file", "short")));
    EXPECT_EQ(ReadFile(folder / "file"), "short");
    EXPECT_NE(platform::LastWriteStamp(folder / "file"), Stamp(1000000000, 0));
    ASSERT_TRUE(Succeeded(platform::WriteWholeFile(folder / "file", "")));
    // An empty file reads as an empty string with success, which a caller can tell from a failed
    // read.
    const auto emptied = platform::ReadWholeFile(folder / "file");
    ASSERT_TRUE(Succeeded(emptied));
    EXPECT_EQ(*emptied, "");
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"file"});
}

TEST(WholeFile, ReadingAMissingFileOrAFolderFails)
{
    TempFolder folder;
    const auto missing = platform::ReadWholeFile(folder / "missing");
    EXPECT_FALSE(missing.has_value());
    EXPECT_TRUE(IsError(missing, Action::Open, folder / "missing", ErrorCode::NotFound));
    const auto aFolder = platform::ReadWholeFile(folder.Path());
    EXPECT_FALSE(aFolder.has_value());
    // As with a copy, the refusal may come when the folder is opened or at the first read.
    EXPECT_TRUE(IsError(aFolder, Action::Open, folder.Path()) ||
                IsError(aFolder, Action::Read, folder.Path(), ErrorCode::IsFolder));
}

TEST(WholeFile, WritingWhereNoFileCanBeFails)
{
    TempFolder folder;
    ASSERT_TRUE(platform::CreateFolders(folder / "folder/inside"));
    WriteFile(folder / "file", "x");
    // Missing folders are not created on the way; the caller has to do that with CreateFolders.
    const auto intoMissing = platform::WriteWholeFile(folder / "missing/file", "x");
    EXPECT_FALSE(intoMissing);
    EXPECT_TRUE(IsError(intoMissing, Action::CreateTemporary, folder / "missing", ErrorCode::NotFound));
    const auto belowAFile = platform::WriteWholeFile(folder / "file/below", "x");
    EXPECT_FALSE(belowAFile);
    EXPECT_TRUE(IsError(belowAFile, Action::CreateTemporary, folder / "file"));
    const auto overAFolder = platform::WriteWholeFile(folder / "folder", "x");
    EXPECT_FALSE(overAFolder);
    EXPECT_TRUE(IsError(overAFolder, Action::Replace, folder / "folder", ErrorCode::IsFolder));
    // The folder is not only still there but has kept what was in it.
    EXPECT_TRUE(platform::FolderExists(folder / "folder/inside"));
    EXPECT_EQ(Entries(folder.Path()), (std::vector<std::string>{"file", "folder"}));
}

#ifndef _WIN32
// The same rule as for a copy's target: the new file takes the link's place, and what the link led
// to is not written.
TEST(WholeFile, ReplacesASymbolicLinkAndLeavesItsTargetAlone)
{
    TempFolder folder;
    WriteFile(folder / "elsewhere", "precious");
    fs::create_symlink(FsPath(folder / "elsewhere"), FsPath(folder / "link"));
    ASSERT_TRUE(platform::WriteWholeFile(folder / "link", "new"));
    EXPECT_FALSE(fs::is_symlink(FsPath(folder / "link")));
    EXPECT_EQ(ReadFile(folder / "link"), "new");
    EXPECT_EQ(ReadFile(folder / "elsewhere"), "precious");
}

// Here the mode comes from the file being replaced, while a copy takes the mode of its source. The
// new file is a different one under the old name, so the mode has to be carried over.
TEST(WholeFile, KeepsTheModeOfTheFileItReplaces)
{
    TempFolder folder;
    WriteFile(folder / "file", "old");
    fs::permissions(FsPath(folder / "file"), fs::perms(0640));
    ASSERT_TRUE(platform::WriteWholeFile(folder / "file", "new"));
    EXPECT_EQ(fs::status(FsPath(folder / "file")).permissions() & fs::perms::all, fs::perms(0640));
}
#endif

// --- ExecutablePath -------------------------------------------------------------------------

TEST(ExecutablePath, IsThisTestProgram)
{
    const std::string path = platform::ExecutablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(platform::FileExists(path));
    // An absolute path stays right when the working folder changes later.
    EXPECT_TRUE(FsPath(path).is_absolute());
    // Tied to the name of the built test program: renaming that program means changing this text.
    EXPECT_NE(path.find("platform_Files_tests"), std::string::npos) << path;
}
