/*
 * Turns an errno into an Error that keeps its ErrorCode, the number itself and strerror's text;
 * the std::error_code form unwraps its value and goes the same way.
 */
#include <cstring>

#include "platform/common/SystemError.h"

namespace platform::detail {

Error SystemError(Action action, const std::string& path, long systemCode)
{
    const int number = static_cast<int>(systemCode);
    return Error{action, path, ErrorCodeFromErrno(number), systemCode, std::strerror(number)};
}

// Both categories carry errno here.
Error SystemError(Action action, const std::string& path, const std::error_code& failure)
{
    return SystemError(action, path, static_cast<long>(failure.value()));
}

}  // namespace platform::detail
