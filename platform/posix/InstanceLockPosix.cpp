#include "platform/InstanceLock.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/Files.h"

namespace platform {
namespace {

// A lock file locked with flock: the lock goes with the process, also when it is killed,
// and the file that stays behind does no harm.
InstanceLock::State LockFile(const std::string& path, int* fd)
{
    const int opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (opened < 0)
        return InstanceLock::State::Unavailable;
    int result;
    do {
        result = ::flock(opened, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(opened);
        return taken ? InstanceLock::State::TakenByAnother : InstanceLock::State::Unavailable;
    }
    *fd = opened;
    return InstanceLock::State::Held;
}

// The session's runtime folder, private to the user; none where the session gives none.
std::string RuntimeFolder()
{
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    return folder && folder[0] == '/' ? folder : "";
}

}  // namespace

struct InstanceLock::Native {
    int userFd = -1;
    int folderFd = -1;
    ~Native()
    {
        for (int fd : {userFd, folderFd}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
};

InstanceLock::InstanceLock(std::string folder) : folder_(std::move(folder)), native_(std::make_unique<Native>()) {}

InstanceLock::~InstanceLock() = default;

// The user's lock first: a copy in another folder, whose window may be out of reach of a
// window lookup (a Wayland window), is refused before it touches anything.
InstanceLock::State InstanceLock::Take()
{
    const std::string runtime = RuntimeFolder();
    const State user = runtime.empty() ? State::Unavailable : LockFile(runtime + "/quilpik.lock", &native_->userFd);
    if (user == State::TakenByAnother)
        return user;
    // An installed program's data folder does not exist before its first run. One that
    // cannot be made gives no lock here, and shows up when the slots are made.
    IgnoreFailure(CreateFolders(folder_), "shows up when the slots are made");
    const State folder = LockFile(folder_ + (folder_.ends_with('/') ? "" : "/") + ".quilpik.lock", &native_->folderFd);
    if (folder == State::Unavailable)
        return user;
    return folder;
}

std::string InstanceLock::CallAddress() const
{
    const std::string runtime = RuntimeFolder();
    return runtime.empty() ? "" : runtime + "/quilpik.socket";
}

}  // namespace platform
