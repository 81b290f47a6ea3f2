#include "platform/Process.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/common/SystemError.h"
#include "platform/posix/PidfdSwitch.h"

extern char** environ;

namespace platform {

namespace {

// Shared with the waiting thread of the fallback (no pidfd_open in the kernel).
struct FallbackState {
    std::atomic<bool> ended{false};
};

}  // namespace

struct ChildProcess::Native {
    pid_t pid = -1;
    // Readable when the program has ended: a pidfd, or in the fallback the read end of a
    // pipe that a waiting thread writes into when it has reaped the program.
    int waitFd = -1;
    bool isPidfd = false;
    bool reaped = false;
    std::shared_ptr<FallbackState> fallback;
};

namespace {

using detail::Report;
using detail::SystemError;

std::atomic<bool> pidfdAllowed{true};

// Does the file begin with "MZ", the mark of a Windows (DOS) executable?
bool IsWindowsExecutable(const std::string& path, int* openError)
{
    *openError = 0;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *openError = errno;
        return false;
    }
    char mark[2] = {};
    std::size_t got = 0;
    while (got < sizeof mark) {
        const ssize_t n = ::read(fd, mark + got, sizeof mark - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return got == 2 && mark[0] == 'M' && mark[1] == 'Z';
}

int PidfdOpen(pid_t pid)
{
    if (!pidfdAllowed) {
        errno = ENOSYS;
        return -1;
    }
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));  // close-on-exec by itself
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

// Spawns argv[0] (searched on PATH when searchPath) with our environment; 0 or an errno.
int Spawn(const std::vector<std::string>& arguments, bool searchPath, pid_t* pid)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    if (const int code = ::posix_spawnattr_init(&attributes); code != 0)
        return code;
    // The program starts with no signal blocked and every signal at its default, whatever
    // this program (or the thread calling) has set up for itself.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    posix_spawn_file_actions_t actions;
    if (const int code = ::posix_spawn_file_actions_init(&actions); code != 0) {
        ::posix_spawnattr_destroy(&attributes);
        return code;
    }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Only standard input, output and error go to the program.
    ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif

    const int code = searchPath
        ? ::posix_spawnp(pid, argv[0], &actions, &attributes, argv.data(), environ)
        : ::posix_spawn(pid, argv[0], &actions, &attributes, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    return code;
}

// The fallback when the kernel has no pidfd_open: a thread reaps the program and then
// writes a byte into a pipe, which makes the read end readable. (Only closing the write
// end would not: a pipe without writers reports a hang-up, not data.) False with errno set.
bool StartWaitingThread(ChildProcess::Native& native)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    auto state = std::make_shared<FallbackState>();
    try {
        std::thread([pid = native.pid, writeEnd = ends[1], state] {
            int status;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            state->ended = true;
            // The reading end is gone when the ChildProcess was destroyed first: the write
            // then fails with EPIPE, its SIGPIPE blocked here rather than ending the program.
            sigset_t brokenPipe;
            sigemptyset(&brokenPipe);
            sigaddset(&brokenPipe, SIGPIPE);
            ::pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
            const char ended = 1;
            while (::write(writeEnd, &ended, 1) < 0 && errno == EINTR) {
            }
            ::close(writeEnd);
        }).detach();
    } catch (const std::system_error& failure) {
        ::close(ends[0]);
        ::close(ends[1]);
        errno = failure.code().value();
        return false;
    }
    native.waitFd = ends[0];
    native.fallback = std::move(state);
    native.reaped = true;  // the thread does it
    return true;
}

// A program whose end could not be watched is stopped before it gets going: a wait for it
// would never wake up, and a game left running unseen would lose its save.
void StopAtOnce(pid_t pid)
{
    ::kill(pid, SIGKILL);
    int status;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

void AllowPidfd(bool allowed)
{
    pidfdAllowed = allowed;
}

ChildProcess::ChildProcess(std::unique_ptr<Native> native) : native_(std::move(native)) {}

ChildProcess::~ChildProcess()
{
    if (!native_)
        return;
    // Reap a program that has ended; one that still runs goes on running.
    if (!native_->fallback)
        HasEnded();
    if (native_->waitFd >= 0)
        ::close(native_->waitFd);
}

std::intptr_t ChildProcess::WaitHandle() const
{
    return native_->waitFd;
}

bool ChildProcess::HasEnded()
{
    if (native_->fallback)
        return native_->fallback->ended;
    if (native_->reaped)
        return true;
    for (;;) {
        siginfo_t info;
        std::memset(&info, 0, sizeof info);
        int result = -1;
        errno = EINVAL;
        if (native_->isPidfd)
            result = ::waitid(P_PIDFD, static_cast<id_t>(native_->waitFd), &info,
                              WEXITED | WNOHANG);
        if (result < 0 && errno == EINVAL)  // no pidfd, or a kernel without P_PIDFD (< 5.4)
            result = ::waitid(P_PID, static_cast<id_t>(native_->pid), &info, WEXITED | WNOHANG);
        if (result < 0) {
            if (errno == EINTR)
                continue;
            // ECHILD: it is gone, reaped elsewhere (SIGCHLD ignored, for one).
            native_->reaped = true;
            return true;
        }
        if (info.si_pid == 0)
            return false;
        native_->reaped = true;
        return true;
    }
}

void ChildProcess::WaitUntilEnded()
{
    if (native_->fallback) {
        pollfd watch{native_->waitFd, POLLIN, 0};
        while (!native_->fallback->ended) {
            if (::poll(&watch, 1, -1) < 0 && errno != EINTR)
                break;
        }
        return;
    }
    while (!native_->reaped) {
        siginfo_t info;
        std::memset(&info, 0, sizeof info);
        if (::waitid(P_PID, static_cast<id_t>(native_->pid), &info, WEXITED) == 0 ||
            errno != EINTR)
            native_->reaped = true;
    }
}

std::unique_ptr<ChildProcess> StartProgram(const std::string& path, Error* error)
{
    if (path.empty()) {
        Report(error, SystemError(Action::Start, path, ENOENT));
        return nullptr;
    }
    int openError = 0;
    const bool windows = IsWindowsExecutable(path, &openError);
    if (openError != 0) {
        Report(error, SystemError(Action::Start, path, openError));
        return nullptr;
    }

    auto native = std::make_unique<ChildProcess::Native>();
    int code;
    if (windows) {
        // A path beginning with "-" must not be taken for an option of wine.
        const std::string program = path[0] == '-' ? "./" + path : path;
        code = Spawn({"wine", program}, true, &native->pid);
        if (code != 0) {
            Report(error, SystemError(Action::Start, "wine", code));
            return nullptr;
        }
    } else {
        code = Spawn({path}, false, &native->pid);
        if (code != 0) {
            Report(error, SystemError(Action::Start, path, code));
            return nullptr;
        }
    }

    native->waitFd = PidfdOpen(native->pid);
    if (native->waitFd >= 0) {
        native->isPidfd = true;
    } else if (!StartWaitingThread(*native)) {
        const int code = errno;
        StopAtOnce(native->pid);
        Report(error, SystemError(Action::Start, path, code));
        return nullptr;
    }
    return std::make_unique<ChildProcess>(std::move(native));
}

}  // namespace platform
