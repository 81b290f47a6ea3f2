/*
 * Tells what kind of entry a path names, whether two paths lead to the same one, and what a folder
 * holds. FolderEntries asks KindOf about each name it reads.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/Files.h"
#include "platform/common/FolderEntries.h"
#include "platform/common/SystemError.h"

namespace platform {

// A link is reported as itself, even a dangling one; any failure of lstat counts as Missing.
EntryKind KindOf(const std::string& path)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return EntryKind::Missing;
    if (S_ISREG(info.st_mode))
        return EntryKind::File;
    if (S_ISDIR(info.st_mode))
        return EntryKind::Folder;
    if (S_ISLNK(info.st_mode))
        return EntryKind::Link;
    return EntryKind::Other;
}

// Links are followed here. An inode number is unique only within its device, so both must match.
bool SameEntry(const std::string& first, const std::string& second)
{
    struct stat a;
    struct stat b;
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

namespace detail {

Result<std::vector<FolderEntry>> FolderEntries(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return SystemError(Action::Read, folder, errno);
    // "/" stays as it is, while "/a" becomes "/a/".
    const std::string parent = folder.empty() || folder.back() == '/' ? folder : folder + '/';
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            entries.push_back({entry->d_name, KindOf(parent + entry->d_name)});
    }
    ::closedir(listing);
    return entries;
}

}  // namespace detail

}  // namespace platform
