#include "platform/InstanceLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

// A lock file beside the slots, locked with flock: the lock goes with the process, also
// when it is killed, and the file that stays behind does no harm.
struct InstanceLock::Native {
    int fd = -1;
    ~Native()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

InstanceLock::InstanceLock(std::string folder) : folder_(std::move(folder)), native_(std::make_unique<Native>()) {}

InstanceLock::~InstanceLock() = default;

InstanceLock::State InstanceLock::Take()
{
    const std::string path = folder_ + (folder_.ends_with('/') ? "" : "/") + ".quilpik.lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return State::Unavailable;
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return taken ? State::TakenByAnother : State::Unavailable;
    }
    native_->fd = fd;
    return State::Held;
}

}  // namespace platform
