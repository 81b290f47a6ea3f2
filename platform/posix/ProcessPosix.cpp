#include "platform/Process.h"
#include "platform/ProcessStart.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/common/SystemError.h"
#include "platform/posix/ChildEnvironment.h"
#include "platform/posix/PidfdSwitch.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Shared with the waiting thread of the fallback (no pidfd_open in the kernel).
struct FallbackState {
    std::atomic<bool> ended{false};
    std::atomic<int> status{0};
    std::atomic<bool> bySignal{false};
    std::atomic<Clock::rep> endedAt{0};
};

// The program's error output: passed on to ours as it comes, its beginning kept for the
// judge of its end. A thread drains the pipe for as long as the program (or a server it
// started) holds it open.
struct ErrorOutput {
    std::mutex lock;
    int fd = -1;  // non-blocking; -1 once the pipe has ended
    std::string beginning;

    // Takes what the pipe holds now; with the lock held. False at the pipe's end.
    bool TakeAvailable()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return errno == EAGAIN;
            if (n == 0)
                return false;
            if (beginning.size() < 16384)
                beginning.append(buffer, static_cast<std::size_t>(n));
            for (ssize_t written = 0; written < n;) {
                const ssize_t w = ::write(STDERR_FILENO, buffer + written, static_cast<std::size_t>(n - written));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0)
                    break;
                written += w;
            }
        }
    }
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
    // Set for a program whose end is judged (ProcessStart::judgeEnd).
    std::shared_ptr<ErrorOutput> errorOutput;
    std::function<std::optional<Error>(const ProcessEnd&)> judgeEnd;
    bool startsTheGame = false;  // a runner, or a launcher's command
    Clock::time_point started;
    std::optional<Clock::time_point> endedAt;
    int status = 0;  // the exit status, or 128 + the signal that ended it
    bool bySignal = false;
};

namespace {

using detail::SystemError;

std::atomic<bool> pidfdAllowed{true};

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

int StatusOf(const siginfo_t& info)
{
    return info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
}

bool EndedBySignal(const siginfo_t& info)
{
    return info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED;
}

// Spawns the file (searched on PATH when searchPath) with the arguments as its argv, the
// environment (ours when none is given) and standard error to errorFd when it is not -1;
// 0 or an errno.
int Spawn(const std::string& file, const std::vector<std::string>& arguments, bool searchPath, pid_t* pid,
          ChildEnvironment* environment = nullptr, int errorFd = -1)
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
    if (errorFd >= 0)
        ::posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Only standard input, output and error go to the program.
    ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif

    char** const env = environment ? environment->Get() : environ;
    const int code = searchPath
        ? ::posix_spawnp(pid, file.c_str(), &actions, &attributes, argv.data(), env)
        : ::posix_spawn(pid, file.c_str(), &actions, &attributes, argv.data(), env);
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
            siginfo_t info;
            std::memset(&info, 0, sizeof info);
            while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED) < 0 && errno == EINTR) {
            }
            state->status = StatusOf(info);
            state->bySignal = EndedBySignal(info);
            state->endedAt = Clock::now().time_since_epoch().count();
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

// Passes the program's error output on through a thread; -1 or the write end for the program.
int StartPassingErrorOutput(ChildProcess::Native& native)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    auto output = std::make_shared<ErrorOutput>();
    output->fd = ends[0];
    try {
        std::thread([output] {
            for (;;) {
                pollfd watch{output->fd, POLLIN, 0};
                if (::poll(&watch, 1, -1) < 0 && errno != EINTR)
                    break;
                const std::lock_guard guard(output->lock);
                if (!output->TakeAvailable())
                    break;
            }
            const std::lock_guard guard(output->lock);
            ::close(output->fd);
            output->fd = -1;
        }).detach();
    } catch (...) {
        ::close(ends[0]);
        ::close(ends[1]);
        return -1;
    }
    native.errorOutput = std::move(output);
    return ends[1];
}

// Watches the end of the spawned program; fails, with the program stopped, when it cannot.
Result<std::unique_ptr<ChildProcess>> Watched(std::unique_ptr<ChildProcess::Native> native,
                                              const std::string& path)
{
    native->waitFd = PidfdOpen(native->pid);
    if (native->waitFd >= 0) {
        native->isPidfd = true;
    } else if (!StartWaitingThread(*native)) {
        const int code = errno;
        StopAtOnce(native->pid);
        return SystemError(Action::Start, path, code);
    }
    return std::make_unique<ChildProcess>(std::move(native));
}

// 0 when path is a file this user may run, else why not (an errno).
int ExecutableFileCode(const std::string& path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return errno;
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    return ::access(path.c_str(), X_OK) == 0 ? 0 : errno;
}

void NoteEnd(ChildProcess::Native& native, const siginfo_t* info)
{
    native.reaped = true;
    native.endedAt = Clock::now();
    if (info) {
        native.status = StatusOf(*info);
        native.bySignal = EndedBySignal(*info);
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
        static_cast<void>(HasEnded());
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
            NoteEnd(*native_, nullptr);
            return true;
        }
        if (info.si_pid == 0)
            return false;
        NoteEnd(*native_, &info);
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
        if (::waitid(P_PID, static_cast<id_t>(native_->pid), &info, WEXITED) == 0)
            NoteEnd(*native_, &info);
        else if (errno != EINTR)
            NoteEnd(*native_, nullptr);
    }
}

bool ChildProcess::WaitUntilEnded(int milliseconds)
{
    if (HasEnded())
        return true;
    pollfd watch{native_->waitFd, POLLIN, 0};
    while (::poll(&watch, 1, milliseconds) < 0 && errno == EINTR) {
    }
    return HasEnded();
}

std::optional<Error> ChildProcess::FailureAtStart()
{
    if (!native_->judgeEnd || !HasEnded())
        return std::nullopt;
    int status = native_->status;
    Clock::time_point endedAt = native_->endedAt.value_or(Clock::now());
    if (native_->fallback) {
        status = native_->fallback->status;
        endedAt = Clock::time_point(Clock::duration(native_->fallback->endedAt));
    }
    std::string errorOutput;
    if (native_->errorOutput) {
        ErrorOutput& output = *native_->errorOutput;
        const std::lock_guard guard(output.lock);
        if (output.fd >= 0)
            output.TakeAvailable();
        errorOutput = output.beginning;
    }
    return native_->judgeEnd({status, endedAt - native_->started, errorOutput});
}

bool ChildProcess::EndedByCrash()
{
    if (!HasEnded())
        return false;
    return native_->fallback ? native_->fallback->bySignal.load() : native_->bySignal;
}

bool ChildProcess::StartsTheGame() const
{
    return native_->startsTheGame;
}

Result<std::unique_ptr<ChildProcess>> StartProcess(const ProcessStart& start)
{
    auto native = std::make_unique<ChildProcess::Native>();
    native->started = Clock::now();
    native->startsTheGame = start.startsTheGame;
    native->judgeEnd = start.judgeEnd;
    std::optional<ChildEnvironment> environment;
    if (!start.variables.empty())
        environment.emplace(start.variables);
    const int errorFd = start.judgeEnd ? StartPassingErrorOutput(*native) : -1;
    const int code = Spawn(start.program, start.arguments, start.searchPath, &native->pid,
                           environment ? &*environment : nullptr, errorFd);
    if (errorFd >= 0)
        ::close(errorFd);
    if (code != 0)
        return SystemError(Action::Start, start.arguments.empty() ? start.program : start.arguments[0], code);
    return Watched(std::move(native), start.shownAs);
}

// As execvp looks: a name with a "/" is a path; an empty or unset PATH is the system's
// default one. A folder of the PATH that is empty is the current folder.
Result<std::string> FindCommand(const std::string& name)
{
    if (name.empty())
        return SystemError(Action::Start, name, ENOENT);
    if (name.find('/') != std::string::npos) {
        if (const int code = ExecutableFileCode(name); code != 0)
            return SystemError(Action::Start, name, code);
        return name;
    }
    const char* variable = std::getenv("PATH");
    const std::string path = variable && *variable ? variable : "/usr/local/bin:/usr/bin:/bin";
    int firstCode = ENOENT;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        const std::string folder = path.substr(start, end - start);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        const int code = ExecutableFileCode(candidate);
        if (code == 0)
            return candidate;
        // A file there that may not be run says more than the folders without one.
        if (firstCode == ENOENT && code == EACCES)
            firstCode = code;
        start = end + 1;
    }
    return SystemError(Action::Start, name, firstCode);
}

Result<std::unique_ptr<ChildProcess>> StartCommand(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return SystemError(Action::Start, "", ENOENT);
    const auto program = FindCommand(arguments[0]);
    if (!program)
        return program.error();
    return StartProcess({.program = *program, .arguments = arguments, .shownAs = arguments[0], .startsTheGame = true});
}

}  // namespace platform
