#include "platform/Trash.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/common/SystemError.h"
#include "platform/win32/Wide.h"

namespace platform {
namespace {

// The shell wants full paths.
std::wstring FullPath(const std::string& path)
{
    const std::wstring wide = WideFromUtf8(path);
    std::wstring full(::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr), L'\0');
    full.resize(::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
    return full;
}

// The Recycle Bin's settings of the volume, as its properties set them: "Don't move files to
// the Recycle Bin" is NukeOnDelete under the volume's GUID.
bool RecycleBinSwitchedOff(const std::wstring& root)
{
    wchar_t volume[MAX_PATH] = {};
    if (!::GetVolumeNameForVolumeMountPointW(root.c_str(), volume, MAX_PATH))
        return false;
    const wchar_t* open = wcschr(volume, L'{');
    const wchar_t* close = open ? wcschr(open, L'}') : nullptr;
    if (!close)
        return false;
    const std::wstring key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket\\Volume\\" +
                             std::wstring(open, close + 1);
    DWORD nuke = 0;
    DWORD size = sizeof nuke;
    return ::RegGetValueW(HKEY_CURRENT_USER, key.c_str(), L"NukeOnDelete", RRF_RT_REG_DWORD, nullptr, &nuke,
                          &size) == ERROR_SUCCESS &&
           nuke != 0;
}

// The shell keeps a Recycle Bin on the local fixed disks alone: on a USB stick, a network
// share, a CD or a RAM disk, or where the user switched it off for the volume, its delete
// with undo deletes for good, without a word.
bool VolumeKeepsARecycleBin(const std::wstring& full)
{
    std::wstring root(full.size() + 2, L'\0');
    if (full.empty() || !::GetVolumePathNameW(full.c_str(), root.data(), static_cast<DWORD>(root.size())))
        return false;
    root.resize(wcslen(root.c_str()));
    if (::GetDriveTypeW(root.c_str()) != DRIVE_FIXED || RecycleBinSwitchedOff(root))
        return false;
    SHQUERYRBINFO bin{};
    bin.cbSize = sizeof bin;
    return SUCCEEDED(::SHQueryRecycleBinW(root.c_str(), &bin));
}

}  // namespace

// The shell's delete with undo puts the file into the Recycle Bin, without a window of its
// own: the program asks its own questions. Where the volume keeps no Recycle Bin the file
// is left in place, so that the program can ask before it goes for good.
Result<void> MoveToTrash(const std::string& path)
{
    const std::wstring full = FullPath(path);
    if (full.empty())
        return detail::SystemError(Action::Remove, path, ::GetLastError());
    if (!VolumeKeepsARecycleBin(full))
        return detail::SystemError(Action::Remove, path, ERROR_NOT_SUPPORTED);
    // A list that ends with two zeros.
    std::wstring list = full;
    list.push_back(L'\0');
    list.push_back(L'\0');

    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = list.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    const int result = ::SHFileOperationW(&operation);
    if (result != 0 || operation.fAnyOperationsAborted) {
        // SHFileOperation's own codes are no system error codes; the common ones are.
        const long code = result == 0 ? ERROR_CANCELLED : (result < 0x70 ? result : ERROR_ACCESS_DENIED);
        return detail::SystemError(Action::Remove, path, code);
    }
    return Done();
}

bool TrashCanTake(const std::string& path)
{
    return VolumeKeepsARecycleBin(FullPath(path));
}

}  // namespace platform
