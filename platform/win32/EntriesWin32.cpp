/*
 * Tells what kind of entry a path names, lists a folder's entries with their kinds, and tells
 * whether two paths lead to the same entry. KindOf and FolderEntries class attributes by one
 * shared rule and report a link as a link, while SameEntry opens both paths, following links, and
 * compares the identities the volumes give.
 */
#include <windows.h>

#include "platform/Files.h"
#include "platform/common/FolderEntries.h"
#include "platform/common/SystemError.h"
#include "platform/win32/Wide.h"

namespace platform {

namespace {

EntryKind KindOfAttributes(DWORD attributes)
{
    // Tested first because a junction or a link to a folder carries the directory attribute too
    // and must come out as Link, not Folder.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return EntryKind::Link;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return EntryKind::Folder;
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return EntryKind::Other;
    return EntryKind::File;
}

}  // namespace

EntryKind KindOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Any failure counts as Missing, not only an absent file.
    if (!::GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data))
        return EntryKind::Missing;
    return KindOfAttributes(data.dwFileAttributes);
}

namespace detail {

Result<std::vector<FolderEntry>> FolderEntries(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    std::wstring pattern = WideFromUtf8(folder);
    // "C:\data" becomes "C:\data\*", while "C:\" already ends in a backslash and gets no second
    // one.
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found;
    const HANDLE listing =
        ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (listing == INVALID_HANDLE_VALUE)
        return SystemError(Action::Read, folder, static_cast<long>(::GetLastError()));
    do {
        const std::wstring_view name = found.cFileName;
        // The folder itself and its parent are left out, so a caller walking down the tree does
        // not loop.
        if (name != L"." && name != L"..")
            entries.push_back({Utf8FromWide(name), KindOfAttributes(found.dwFileAttributes)});
    } while (::FindNextFileW(listing, &found));
    ::FindClose(listing);
    return entries;
}

}  // namespace detail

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
    // A file index is unique only within its volume, so the serial number must match too. A path
    // that cannot be opened equals nothing, not even itself.
    return Identity(first, &a) && Identity(second, &b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace platform
