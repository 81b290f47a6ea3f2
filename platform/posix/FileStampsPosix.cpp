/*
 * Sets a file's last write time to a given stamp, to the nanosecond where the file system keeps
 * it.
 */
#include "platform/FileStamps.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/common/SystemError.h"

namespace platform {

Result<void> SetLastWriteStamp(const std::string& path, const FileStamp& stamp)
{
    // The first entry is the access time, left as it is.
    const timespec times[2] = {{0, UTIME_OMIT},
                               {static_cast<time_t>(stamp.seconds), static_cast<long>(stamp.nanoseconds)}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        return detail::SystemError(Action::SetTime, path, errno);
    return Done();
}

}  // namespace platform
