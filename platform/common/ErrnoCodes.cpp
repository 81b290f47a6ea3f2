/*
 * Sorts errno values into the causes the program tells apart; several numbers share a cause, and a
 * number without a case becomes Other.
 */
#include <cerrno>

#include "platform/common/SystemError.h"

namespace platform::detail {

ErrorCode ErrorCodeFromErrno(int number)
{
    switch (number) {
    case ENOSPC:
#ifdef EDQUOT
    // A used-up quota stops a write just as a full disk does; the guard is for C runtimes that
    // lack the number.
    case EDQUOT:
#endif
        return ErrorCode::DiskFull;
    case EACCES:
    case EPERM:
        return ErrorCode::AccessDenied;
    case ENOENT:
        return ErrorCode::NotFound;
    case ENOTDIR:
    case EEXIST:  // what making a folder meets where a file has the name
        return ErrorCode::NotAFolder;
    case ENAMETOOLONG:
        return ErrorCode::NameTooLong;
#ifdef ETXTBSY
    case ETXTBSY:
#endif
    case EBUSY:
        return ErrorCode::InUse;
    case EROFS:
        return ErrorCode::ReadOnlyFileSystem;
    case EISDIR:
        return ErrorCode::IsFolder;
    case ENOEXEC:
        return ErrorCode::NotAProgram;
    default:
        return ErrorCode::Other;
    }
}

}  // namespace platform::detail
