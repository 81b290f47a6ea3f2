/*
 * Tells what kind of entry a path names, and whether two paths lead to the same one. KindOf reads
 * the attributes of the entry itself, so a link is reported as a link; SameEntry opens both paths,
 * which follows links, and compares what they reach.
 */
#include <windows.h>

#include "platform/Files.h"
#include "platform/win32/Wide.h"

namespace platform {

EntryKind KindOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Every failure gives Missing, a denied access too.
    if (!::GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data))
        return EntryKind::Missing;
    // Tested before the folder bit: a junction carries both and must come out as Link.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return EntryKind::Link;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return EntryKind::Folder;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)
        return EntryKind::Other;
    return EntryKind::File;
}

namespace {

// The volume and index that name a file or folder, whatever path leads to it.
bool Identity(const std::string& path, BY_HANDLE_FILE_INFORMATION* info)
{
    // FILE_FLAG_BACKUP_SEMANTICS opens folders too; no access is needed for the identity.
    const HANDLE handle = ::CreateFileW(WideFromUtf8(path).c_str(), 0,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool known = ::GetFileInformationByHandle(handle, info) != 0;
    ::CloseHandle(handle);
    return known;
}

}  // namespace

bool SameEntry(const std::string& first, const std::string& second)
{
    BY_HANDLE_FILE_INFORMATION a;
    BY_HANDLE_FILE_INFORMATION b;
    // A file index is unique only within its volume, so all three numbers must match. A path that
    // cannot be opened equals nothing, not even itself.
    return Identity(first, &a) && Identity(second, &b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace platform
