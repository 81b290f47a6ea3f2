/*
 * Serves a plain folder as the sync's remote by turning each remote name into a path below folder_
 * and handing the work to the platform's file functions. Upload, Download and PutWhole share
 * CopyWhole, which makes missing target folders first. The methods that take a list of names work
 * in the order given and stop at the first failure, so the files handled before it stay copied or
 * removed.
 */
#include "core/sync/FolderRemote.h"

#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

// More than any place the program lays out holds; past it the listing is refused.
constexpr std::size_t MaxPlaceFiles = 100000;

// Copies a file whole over the target, making the target's folders.
platform::Result<void> CopyWhole(const std::string& source, const std::string& target)
{
    if (auto made = platform::CreateFolders(platform::FolderOf(target)); !made)
        return made;
    return platform::CopyFileReplacing(source, target);
}

}  // namespace

std::string LocalPathOf(const std::string& folder, const std::string& name)
{
    // Names use '/' on every system; with a backslash as separator, "a/b.txt" below "D:\sync"
    // becomes "D:\sync\a\b.txt". The name is not checked here.
    std::string path = folder + platform::PathSeparator;
    for (const char c : name)
        path += c == '/' ? platform::PathSeparator : c;
    return path;
}

platform::Result<std::vector<platform::TreeFile>> FolderRemote::List()
{
    return platform::FilesUnder(folder_, MaxPlaceFiles);
}

platform::Result<void> FolderRemote::Download(const std::vector<std::string>& names, const std::string& folder)
{
    for (const std::string& name : names) {
        if (auto copied = CopyWhole(LocalPathOf(folder_, name), LocalPathOf(folder, name)); !copied)
            return copied;
    }
    return platform::Done();
}

platform::Result<void> FolderRemote::Upload(const std::string& folder, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        if (auto copied = CopyWhole(LocalPathOf(folder, name), LocalPathOf(folder_, name)); !copied)
            return copied;
    }
    return platform::Done();
}

platform::Result<void> FolderRemote::PutWhole(const std::string& file, const std::string& name)
{
    return CopyWhole(file, LocalPathOf(folder_, name));
}

platform::Result<void> FolderRemote::Remove(const std::vector<std::string>& names)
{
    // A failure returns at once and leaves the later names in place, so the caller cannot take an
    // error to mean that nothing was removed.
    for (const std::string& name : names) {
        if (auto removed = platform::RemoveFile(LocalPathOf(folder_, name)); !removed)
            return removed;
    }
    return platform::Done();
}

platform::Result<void> FolderRemote::RemoveLeftovers(const std::string& folder)
{
    platform::RemoveLeftoverTemporaries(LocalPathOf(folder_, folder));
    return platform::Done();
}
