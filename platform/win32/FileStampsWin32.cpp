/*
 * Sets the last write time of a file or folder from a stamp of seconds and nanoseconds since 1970.
 */
#include "platform/FileStamps.h"

#include <windows.h>

#include "platform/common/SystemError.h"
#include "platform/win32/Wide.h"

namespace platform {

Result<void> SetLastWriteStamp(const std::string& path, const FileStamp& stamp)
{
    const HANDLE file = ::CreateFileW(WideFromUtf8(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return detail::SystemError(Action::SetTime, path, static_cast<long>(::GetLastError()));
    // 100 ns units since 1601.
    const auto units =
        static_cast<unsigned long long>(116444736000000000LL + stamp.seconds * 10000000LL + stamp.nanoseconds / 100);
    // One second and 250 ns give 116444736010000002 units, the odd 50 ns dropped; FILETIME takes
    // the number as two 32-bit halves.
    const FILETIME time{static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)};
    // The null arguments leave the creation and last access times as they are.
    const bool set = ::SetFileTime(file, nullptr, nullptr, &time);
    // Read before CloseHandle, which could replace it.
    const DWORD failure = ::GetLastError();
    ::CloseHandle(file);
    if (!set)
        return detail::SystemError(Action::SetTime, path, static_cast<long>(failure));
    return Done();
}

}  // namespace platform
