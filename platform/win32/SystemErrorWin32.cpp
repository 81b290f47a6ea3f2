#include <windows.h>

#include "platform/common/SystemError.h"
#include "platform/win32/Wide.h"

namespace platform::detail {

namespace {

ErrorCode ErrorCodeFromWin32(DWORD code)
{
    switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ErrorCode::DiskFull;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return ErrorCode::AccessDenied;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return ErrorCode::NotFound;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return ErrorCode::NameTooLong;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY:
        return ErrorCode::InUse;
    case ERROR_WRITE_PROTECT:
        return ErrorCode::ReadOnlyFileSystem;
    case ERROR_DIRECTORY:
    case ERROR_ALREADY_EXISTS:  // what making a folder meets where a file has the name
        return ErrorCode::NotAFolder;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
        return ErrorCode::NotAProgram;
    default:
        return ErrorCode::Other;
    }
}

}  // namespace

Error SystemError(Action action, const std::string& path, long systemCode)
{
    const DWORD code = static_cast<DWORD>(systemCode);
    return Error{action, path, ErrorCodeFromWin32(code), systemCode, SystemErrorText(code)};
}

// The standard library reports what the C runtime's errno said in the generic category and
// what GetLastError() said in the system category.
Error SystemError(Action action, const std::string& path, const std::error_code& failure)
{
    if (failure.category() == std::system_category())
        return SystemError(action, path, static_cast<long>(failure.value()));
    return Error{action, path, ErrorCodeFromErrno(failure.value()), failure.value(), failure.message()};
}

}  // namespace platform::detail
