#pragma once

#include <cstdint>
#include <functional>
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
// The bytes a file's blocks take on its disk (a sparse file's holes take none); none when
// unknown.
[[nodiscard]] std::optional<std::uint64_t> SpaceInUse(const std::string& path);
// The free space that CopyFileReplacing takes from the folder's disk for a copy of source:
// none where the copy is a clone sharing source's data, else the blocks it writes (on Linux
// only those with data). None when unknown; then only the copy can tell.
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

// The folders that a batch of copies renamed files into, flushed once each when the batch
// ends (at the latest when this goes out of scope) instead of after every rename: one disk
// cache flush covers the renames of many copies.
class FolderFlushes {
public:
    FolderFlushes() = default;
    FolderFlushes(const FolderFlushes&) = delete;
    FolderFlushes& operator=(const FolderFlushes&) = delete;
    ~FolderFlushes() { FlushAll(); }

    void Add(const std::string& folder);
    void FlushAll();

private:
    std::vector<std::string> folders_;
};

// Replaces target with a copy of source that carries source's last-write time. The copy is
// written to a temporary file in target's folder, flushed to disk, stamped, and renamed
// over target, so target is either its old content or the whole new one, and a link at
// target is replaced, never written through. No temporary file is left behind on failure.
// A target that is the source itself (another name of it, or a path through linked folders)
// is refused. On Linux a sparse source's holes stay holes in the copy.
// The rename is flushed at once, or with the batch when one is given.
// beforeRename, when given, runs once the copy is whole on disk, just before the rename
// (to move the old target aside); when it fails nothing is renamed, the temporary file
// goes, and the copy fails with its error.
using BeforeRename = std::function<Result<void>()>;
[[nodiscard]] Result<void> CopyFileReplacing(const std::string& source, const std::string& target,
                                             FolderFlushes* batch = nullptr, const BeforeRename& beforeRename = {});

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

// Replaces the file's content as CopyFileReplacing replaces a target: whole or not at all.
// A file that this user may not write (read-only, or locked by another program) is refused.
[[nodiscard]] Result<void> WriteWholeFile(const std::string& path, std::string_view content);

// Removes what a replacement that never finished left in the folder (the program was
// killed, or the machine stopped): regular files named as this program names its temporary
// files, and nothing else.
void RemoveLeftoverTemporaries(const std::string& folder);

// The full path of the running executable.
[[nodiscard]] std::string ExecutablePath();

}  // namespace platform
