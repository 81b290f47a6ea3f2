/*
 * Makes a start once and then, while it returns ERROR_INTERNAL_ERROR, up to two times more, as
 * StartAttempts is 3.
 */
#include "platform/win32/DroppedStart.h"

#include <windows.h>

namespace platform {

unsigned long StartPastDroppedStarts(const std::function<unsigned long()>& start)
{
    unsigned long error = start();
    for (int attempt = 1; attempt < StartAttempts && error == ERROR_INTERNAL_ERROR; ++attempt)
        error = start();
    return error;
}

}  // namespace platform
