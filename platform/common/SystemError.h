#pragma once

#include <string>
#include <system_error>

#include "platform/Error.h"

// How the backends make their errors.
namespace platform::detail {

// The error for a number of the system: errno on POSIX, GetLastError() on Windows.
Error SystemError(Action action, const std::string& path, long systemCode);

// The same for an error of the standard library, which carries errno or, on Windows,
// GetLastError() as its category says.
Error SystemError(Action action, const std::string& path, const std::error_code& failure);

// The cause for an errno value; the C runtime of Windows sets errno as well.
ErrorCode ErrorCodeFromErrno(int number);

}  // namespace platform::detail
