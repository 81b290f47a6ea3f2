#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

// Files and folders. Every function takes UTF-8 paths. Functions that can fail for a
// reason the user should read return a Result that says what failed, where and why.
namespace platform {

// A raw last-write stamp, compared exactly (never through its text).
struct FileStamp {
    std::int64_t seconds = 0;      // since the Unix epoch
    std::int64_t nanoseconds = 0;  // 0 to 999,999,999
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// A moment in the user's local time zone.
struct LocalTime {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;
    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

// True only for a file (or a link to one); a folder of the same name does not count.
[[nodiscard]] bool FileExists(const std::string& path);
[[nodiscard]] bool FolderExists(const std::string& path);

// What a path names, a link at its end not followed.
enum class EntryKind {
    Missing,
    File,    // a regular file
    Folder,
    Link,    // a symbolic link (or, on Windows, a reparse point)
    Other,   // a FIFO, a device, a socket
};
[[nodiscard]] EntryKind KindOf(const std::string& path);

// The entry of the folder (ending in a separator) that Windows and Wine open for `name`:
// names match with letters' case aside. The name itself when it is there or nothing
// matches, otherwise the first match in byte order.
[[nodiscard]] std::string PathIgnoringCase(const std::string& folder, const std::string& name);

// The size of a file; none when it cannot be read.
[[nodiscard]] std::optional<std::uint64_t> FileSize(const std::string& path);
// The free space that a copy of source takes from the folder's disk: none where the copy
// is a clone sharing source's data, else the blocks it writes (on Linux only those with
// data). None when unknown; then only the copy can tell.
[[nodiscard]] std::optional<std::uint64_t> CopyCost(const std::string& source, const std::string& folder);
// The bytes this user may still write on the folder's file system; none when unknown.
[[nodiscard]] std::optional<std::uint64_t> FreeSpace(const std::string& folder);

// True when both paths lead, through links or other names, to the very same file or folder.
[[nodiscard]] bool SameEntry(const std::string& first, const std::string& second);

// Creates the folder and its missing parents; done when the folder exists afterwards.
[[nodiscard]] Result<void> CreateFolders(const std::string& path);

// Makes the renames into a folder durable. Where the system makes them durable as they
// happen, or refuses to flush a folder, it does nothing.
void FlushFolder(const std::string& folder);

// Copies that replace their targets, in steps, so that a batch of them is made durable
// together rather than one disk flush after another: each copy is written to a temporary
// file beside its target (Write), then each is flushed to disk (Flush), then each is renamed
// over its target (RenameIntoPlace), and the folders that took them are flushed once
// (FlushFolders, at the latest when the batch ends). A target holds its old content or the
// whole new one at every moment; a link at target is replaced, never written through.
// Between the flush and the rename the old target can be moved aside. A copy that is not
// renamed goes with the batch; one that a kill leaves behind is a leftover for
// RemoveLeftoverTemporaries. Each copy holds a file open until it is flushed.
class CopyBatch {
public:
    using Copy = std::size_t;  // a copy of this batch

    CopyBatch();
    ~CopyBatch();
    CopyBatch(const CopyBatch&) = delete;
    CopyBatch& operator=(const CopyBatch&) = delete;

    // Writes a copy of source that carries source's last-write time (and on Linux keeps a
    // sparse source's holes), next to target; target itself is not touched. A target that
    // is the source itself (another name of it, or a path through linked folders) or a
    // folder is refused. The copy's data starts on its way to the disk at once, where the
    // system allows, so that the flushes of a batch overlap.
    [[nodiscard]] Result<Copy> Write(const std::string& source, const std::string& target);
    // Waits until the copy is on disk.
    [[nodiscard]] Result<void> Flush(Copy copy);
    // Renames the copy over its target, flushing it first when that is not done yet.
    [[nodiscard]] Result<void> RenameIntoPlace(Copy copy);
    // Makes the renames so far durable: each folder they went into flushed once.
    void FlushFolders();

private:
    struct Written;  // a copy on its way, as the system keeps it
    void RenamedInto(const std::string& folder);

    std::vector<std::unique_ptr<Written>> copies_;
    std::vector<std::string> folders_;  // that renames went into, each once
};

// Replaces target with a copy of source, as a batch of one copy does.
[[nodiscard]] Result<void> CopyFileReplacing(const std::string& source, const std::string& target);

// Moves a regular file over target without copying it, as durable as a copy: its data is
// flushed before the rename, and the folders after it. Where it cannot be moved so (another
// file system, a file with a second name, a link, target is the file itself or a folder) or a
// step before the rename fails, it returns false and nothing has changed: then copy instead.
[[nodiscard]] bool MoveFileReplacing(const std::string& source, const std::string& target);

// Gives a regular file a second name in another folder of the same file system (a hard
// link: link() on POSIX, CreateHardLinkW on Windows), so that it stays whole under newName
// whatever becomes of its first name, without a copy. newName must not exist. It fails, with
// nothing changed, where that cannot be: another file system, one without hard links (FAT),
// a link or anything but a regular file at existing; then copy instead. The new name is
// not flushed: FlushFolder does that.
[[nodiscard]] Result<void> LinkFile(const std::string& existing, const std::string& newName);

// The names of the regular files in the folder (not links, folders or anything else), in
// no order.
[[nodiscard]] Result<std::vector<std::string>> FileNamesIn(const std::string& folder);

// Done when the file is gone afterwards (also when there was none).
[[nodiscard]] Result<void> RemoveFile(const std::string& path);

[[nodiscard]] std::optional<FileStamp> LastWriteStamp(const std::string& path);
[[nodiscard]] std::optional<LocalTime> LastWriteLocalTime(const std::string& path);
// A moment, in seconds since the Unix epoch, in the user's local time zone with that day's
// rule (daylight saving time or not).
[[nodiscard]] std::optional<LocalTime> LocalTimeAt(std::int64_t unixSeconds);

// True when both files can be read and hold the same bytes.
[[nodiscard]] bool SameContent(const std::string& first, const std::string& second);

// Hands a regular file's bytes to `take` in pieces, in order, without holding the whole file.
// Anything else (a FIFO, a device, a link to one) is refused at once, never waited on, and
// a file of more than `limit` bytes is refused (TooLarge), before reading and as it grows.
[[nodiscard]] Result<void> ReadInPieces(const std::string& path,
                                        const std::function<void(std::string_view piece)>& take, std::uint64_t limit);

// Reads a regular file of at most MaxWholeFileBytes, as ReadInPieces reads it.
inline constexpr std::size_t MaxWholeFileBytes = 64 * 1024 * 1024;
[[nodiscard]] Result<std::string> ReadWholeFile(const std::string& path);

// Where a write through path must go, as editors write: the file that the links at its end
// lead to, a chain of them followed (the last may lead to no file yet). The path itself
// when it is no link, or when its links cannot be followed (a loop, an unreadable link).
[[nodiscard]] std::string LinkedFile(const std::string& path);

// Replaces the file's content as a copy replaces its target: whole or not at all.
// A file that this user may not write (read-only, or locked by another program) is refused.
[[nodiscard]] Result<void> WriteWholeFile(const std::string& path, std::string_view content);

// Removes what a replacement that never finished left in the folder (the program was
// killed, or the machine stopped): regular files named as this program names its temporary
// files, and nothing else.
void RemoveLeftoverTemporaries(const std::string& folder);

// The full path of the running executable.
[[nodiscard]] std::string ExecutablePath();

}  // namespace platform
