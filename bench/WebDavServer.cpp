/*
 * Runs an rclone WebDAV server as a child process, and single rclone commands to their end.
 * Starting the server means spawning it, polling its log until the address appears and only then
 * writing the configuration. The child's pid is kept for the whole file, so that the destructor
 * and the exit handler can share one stop routine.
 */
#include "bench/WebDavServer.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "bench/Measure.h"

extern char** environ;

namespace bench {

namespace {

// The server, stopped also when a failure ends the bench.
pid_t server = -1;

void StopServer()
{
    if (server <= 0)
        return;
    kill(server, SIGTERM);
    // Waits for the end, so that no zombie is left and the server is gone on return.
    waitpid(server, nullptr, 0);
    server = -1;
}

// Starts the program with its output into the file, and its error output into the other
// file, or the bench's own where none is named.
pid_t StartInto(const std::vector<std::string>& argv, const std::string& output, const std::string& errors = {})
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!errors.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The pointers reach into argv's own strings, which outlive the spawn; the list has to end
    // with a null.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        Fail("cannot start " + argv[0]);
    return pid;
}

}  // namespace

WebDavServer::WebDavServer(const std::string& folder, const std::string& config)
{
    if (server > 0)
        Fail("one WebDAV server at a time");
    std::filesystem::create_directories(folder);
    const std::string log = config + ".server-log";
    std::atexit(StopServer);
    // With port 0 the address is known only from the log, which is the server's error output.
    server = StartInto({"rclone", "serve", "webdav", folder, "--addr", "127.0.0.1:0", "--config", config,
                      "--log-format", ""},
                     "/dev/null", log);
    // "... WebDav Server started on http://127.0.0.1:41234/"
    static const std::regex started("started on \\[?http://(127\\.0\\.0\\.1:[0-9]+)/?\\]?");
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        std::smatch found;
        const std::string output = ReadText(log);
        if (std::regex_search(output, found, started)) {
            WriteText(config, "[dav]\ntype = webdav\nurl = http://" + found[1].str() + "/\nvendor = other\n");
            return;
        }
        // Returns 0 while the server runs. Once it has ended, this call reaps it, so the pid is
        // forgotten before the exit handler could signal it.
        if (waitpid(server, nullptr, WNOHANG) == server) {
            server = -1;
            Fail("rclone serve webdav ended: " + output);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Fail("rclone serve webdav did not start within 30 seconds");
}

WebDavServer::~WebDavServer()
{
    StopServer();
}

bool RunRclone(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv = {"rclone"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const pid_t pid = StartInto(argv, "/dev/null");
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    // An end by a signal counts as failure too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench
