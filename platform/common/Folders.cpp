/*
 * Creates folders, copies and compares files, and looks up names, sizes and free space. A single
 * copy is a CopyBatch of one: Write first, then RenameIntoPlace. A batch gathers its folders in
 * folders_ through RenamedInto until FlushFolders flushes them.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "platform/common/FolderEntries.h"
#include "platform/common/NameCase.h"
#include "platform/common/SystemError.h"
#include "platform/common/Utf8Paths.h"

// Routines whose standard-library form behaves the same on every system.
namespace platform {

namespace fs = std::filesystem;

using detail::FsPath;

Result<void> CreateFolders(const std::string& path)
{
    std::error_code failure;
    fs::create_directories(FsPath(path), failure);
    // The folder's presence decides, not the library's code, so a folder that was there before, or
    // that another process made meanwhile, counts as success.
    if (FolderExists(path))
        return Done();
    // Without a failure of its own the library met a file of that name and stopped.
    if (!failure)
        failure = std::make_error_code(std::errc::file_exists);
    return detail::SystemError(Action::CreateFolder, path, failure);
}

void CopyBatch::RenamedInto(const std::string& folder)
{
    // Each folder is kept once, so many files renamed into it cost one flush.
    if (std::find(folders_.begin(), folders_.end(), folder) == folders_.end())
        folders_.push_back(folder);
}

void CopyBatch::FlushFolders()
{
    for (const std::string& folder : folders_)
        FlushFolder(folder);
    folders_.clear();
}

Result<void> CopyFileReplacing(const std::string& source, const std::string& target)
{
    CopyBatch batch;
    const auto copy = batch.Write(source, target);
    // A failed write returns here, before anything is renamed to the target.
    if (!copy)
        return copy.error();
    return batch.RenameIntoPlace(*copy);
}

std::string PathIgnoringCase(const std::string& folder, const std::string& name)
{
    // The two are joined as they stand, so folder must end with a separator. The exact spelling
    // wins; else the first match in byte order, "SAVE.DAT" before "Save.dat"; without a match, the
    // name as given.
    if (KindOf(folder + name) != EntryKind::Missing)
        return folder + name;
    const std::vector<std::string> like = detail::EntriesLike(folder, name);
    return folder + (like.empty() ? name : like.front());
}

Result<std::vector<std::string>> FileNamesIn(const std::string& folder)
{
    const auto entries = detail::FolderEntries(folder);
    if (!entries)
        return entries.error();
    std::vector<std::string> names;
    for (const detail::FolderEntry& entry : *entries) {
        if (entry.kind == EntryKind::File)
            names.push_back(entry.name);
    }
    return names;
}

std::optional<std::uint64_t> FileSize(const std::string& path)
{
    std::error_code failure;
    const auto size = fs::file_size(FsPath(path), failure);
    return failure ? std::nullopt : std::optional<std::uint64_t>(size);
}

std::optional<std::uint64_t> FreeSpace(const std::string& folder)
{
    std::error_code failure;
    const auto space = fs::space(FsPath(folder), failure);
    return failure ? std::nullopt : std::optional<std::uint64_t>(space.available);
}

bool SameContent(const std::string& first, const std::string& second)
{
    if (!FileExists(first) || !FileExists(second))
        return false;
    std::error_code failure;
    // A failed file_size gives the largest number, which differs from a real size; when both fail
    // the numbers are equal, and failure catches it.
    if (fs::file_size(FsPath(first), failure) != fs::file_size(FsPath(second), failure) || failure)
        return false;
    std::ifstream a(FsPath(first), std::ios::binary);
    std::ifstream b(FsPath(second), std::ios::binary);
    constexpr std::streamsize Chunk = 64 * 1024;
    std::string bufferA(Chunk, '\0'), bufferB(Chunk, '\0');
    while (a && b) {
        a.read(bufferA.data(), Chunk);
        b.read(bufferB.data(), Chunk);
        // The last read is usually short, so only gcount bytes count: 70000 bytes come as 65536
        // and then 4464.
        if (a.gcount() != b.gcount() || bufferA.compare(0, a.gcount(), bufferB, 0, b.gcount()) != 0)
            return false;
    }
    // A read error or a file that did not open also ends the loop, but without eof, and so counts
    // as different.
    return a.eof() && b.eof();
}

}  // namespace platform
