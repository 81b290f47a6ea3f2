/*
 * Finds a program by path or through PATH and runs it with its output and errors caught in two
 * pipes. RunCommand looks the program up, Spawn starts it, and a poll loop gathers both streams
 * until they end or a limit cuts the run short. The child is reaped after that loop on either way
 * out, so its status is read last.
 */
#include "platform/CommandRun.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/common/SearchFolders.h"
#include "platform/common/SystemError.h"

extern char** environ;

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;
// How long a wait lasts at most before CommandLimits::meanwhile is called again.
constexpr long long MeanwhileMs = 30;

// The execute bit alone is not enough: on a folder it means that the folder can be searched.
bool IsProgram(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// A pipe whose ends close in both processes once they are done with them.
struct Pipe {
    int read = -1;
    int write = -1;
    ~Pipe()
    {
        CloseRead();
        CloseWrite();
    }
    void CloseRead()
    {
        if (read >= 0)
            ::close(read);
        read = -1;
    }
    void CloseWrite()
    {
        if (write >= 0)
            ::close(write);
        write = -1;
    }
};

// Close-on-exec keeps these ends out of other programs; the copies that dup2 makes for the child
// do not carry the flag.
[[nodiscard]] bool OpenPipe(Pipe& pipe)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    pipe.read = ends[0];
    pipe.write = ends[1];
    return true;
}

// Starts the program in a process group of its own, so that ending it ends what it started.
Result<pid_t> Spawn(const std::string& program, const std::vector<std::string>& arguments, int output, int errors)
{
    posix_spawnattr_t attributes;
    if (const int code = ::posix_spawnattr_init(&attributes); code != 0)
        return detail::SystemError(Action::Start, program, code);
    // Blocked and ignored signals outlive an exec, so the program is given an empty mask and
    // default actions, whatever this process has set.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setpgroup(&attributes, 0);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    ::posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    // argv needs writable pointers, and they stay valid only as long as these copies do.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // The error number is returned, not left in errno, so the clean-up that follows cannot disturb
    // it.
    const int code = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    if (code != 0)
        return detail::SystemError(Action::Start, program, code);
    return pid;
}

// A program ended by a signal gets 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
int ExitStatusOf(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace

// A name with a slash is taken as a path and not looked for in PATH. With PATH "/a::/b", the name
// "x" is tried as "/a/x", then "/b/x".
std::optional<std::string> FindProgram(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    if (name.find('/') != std::string::npos)
        return IsProgram(name) ? std::optional(name) : std::nullopt;
    const char* path = std::getenv("PATH");
    for (const std::string& folder : detail::SearchFolders(path ? path : "/usr/local/bin:/usr/bin:/bin", ':')) {
        const std::string candidate = folder + "/" + name;
        if (IsProgram(candidate))
            return candidate;
    }
    return std::nullopt;
}

Result<CommandOutput> RunCommand(const std::vector<std::string>& arguments, const CommandLimits& limits)
{
    const std::string name = arguments.empty() ? std::string() : arguments.front();
    const auto program = FindProgram(name);
    if (!program)
        return FoundError(Action::Start, name, ErrorCode::NotFound);
    Pipe output, errors;
    if (!OpenPipe(output) || !OpenPipe(errors))
        return detail::SystemError(Action::Start, name, errno);
    auto started = Spawn(*program, arguments, output.write, errors.write);
    if (!started)
        return started.error();
    const pid_t pid = *started;
    // As long as this process held a write end, reading would never come to an end.
    output.CloseWrite();
    errors.CloseWrite();

    CommandOutput result;
    std::optional<ErrorCode> cut;
    const auto deadline = Clock::now() + limits.time;
    Pipe* pipes[] = {&output, &errors};
    std::string* texts[] = {&result.output, &result.errors};
    while (!cut && (output.read >= 0 || errors.read >= 0)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            cut = ErrorCode::TimedOut;
            break;
        }
        // poll skips a negative descriptor and leaves its revents 0, so a pipe already closed
        // needs no case here.
        pollfd watched[2] = {{output.read, POLLIN, 0}, {errors.read, POLLIN, 0}};
        // With 5000 ms left the wait is 30 ms if there is a callback, else 1000; with 10 ms left
        // it is 10.
        const long long wait = std::min<long long>(left, limits.meanwhile ? MeanwhileMs : 1000);
        if (::poll(watched, 2, static_cast<int>(wait)) < 0 && errno != EINTR) {
            cut = ErrorCode::Other;
            break;
        }
        if (limits.meanwhile)
            limits.meanwhile();
        for (int at = 0; at < 2; ++at) {
            if (pipes[at]->read < 0 || watched[at].revents == 0)
                continue;
            char buffer[65536];
            const ssize_t got = ::read(pipes[at]->read, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            // Zero means that every holder of the write end has closed it, also processes the
            // program started.
            if (got <= 0) {
                pipes[at]->CloseRead();
                continue;
            }
            texts[at]->append(buffer, static_cast<std::size_t>(got));
            // The limit holds for each stream by itself and is checked after appending.
            if (texts[at]->size() > limits.outputBytes)
                cut = ErrorCode::TooLarge;
        }
    }
    // The minus sign addresses the whole group. The child is not reaped yet, so its number cannot
    // have passed to another process.
    if (cut)
        ::kill(-pid, SIGKILL);
    result.exitStatus = ExitStatusOf(pid);
    if (cut)
        return FoundError(Action::Run, name, *cut);
    return result;
}

}  // namespace platform
