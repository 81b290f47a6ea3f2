/*
 * Runs rclone serve webdav on a folder as a child process and writes the configuration through
 * which tests reach it. Start() launches the child, polls its log for the address it took and only
 * then writes the remote. Stop() ends the child but keeps that address, so the next Start() asks
 * for the same port again. WebDavPlace() hands one shared server to the table tests.
 */
#include "WebDavServer.h"

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include <signal.h>
#include <sys/wait.h>

#include "core/sync/RcloneRemote.h"
#include "platform/CommandRun.h"
#include "platform/Paths.h"
#include "support/StartedProgram.h"
#include "support/TempFolder.h"

WebDavServer::WebDavServer(std::string folder, std::string config)
    : folder_(std::move(folder)), config_(std::move(config))
{
    Start();
}

WebDavServer::~WebDavServer()
{
    Stop();
}

bool WebDavServer::Start()
{
    const auto rclone = platform::FindProgram("rclone");
    if (!rclone) {
        why_ = "rclone is not installed";
        return false;
    }
    const std::string log = config_ + ".server-log";
    pid_ =
        StartProgram({*rclone, "serve", "webdav", folder_, "--addr", address_, "--config", config_, "--log-format", ""},
                     "/dev/null", log);
    if (pid_ <= 0) {
        why_ = "rclone serve webdav cannot be started";
        return false;
    }
    // "... WebDav Server started on http://127.0.0.1:41234/"
    static const std::regex started("started on \\[?http://(127\\.0\\.0\\.1:[0-9]+)/?\\]?");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::smatch found;
        const std::string output = ReadFile(log);
        if (std::regex_search(output, found, started)) {
            address_ = found[1];
            WriteFile(config_, "[dav]\ntype = webdav\nurl = http://" + address_ + "/\nvendor = other\n");
            return true;
        }
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            // waitpid has reaped the child and its number may go to another process; clearing pid_
            // keeps Stop() from signalling that one.
            pid_ = -1;
            why_ = "rclone serve webdav ended: " + output;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Stop() clears pid_, so a server that never announced itself does not count as Running().
    Stop();
    why_ = "rclone serve webdav did not start within 30 seconds";
    return false;
}

void WebDavServer::Stop()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

Served::Served()
{
    std::filesystem::create_directories(FsPath(folder / "served"));
    // Members are destroyed in reverse order: the server stops before the folder it serves goes.
    server = std::make_unique<WebDavServer>(folder / "served", folder / "rclone.conf");
}

PlaceUnderTest WebDavPlace()
{
    return {"WebDav", [](const std::string& root, ScopedVariables& variables, std::string* skip) {
                // Built on the first call, not when the tests are registered, and kept until the
                // process ends.
                static Served shared;
                std::unique_ptr<Remote> place;
                if (!shared.server->Running()) {
                    *skip = shared.server->Why();
                    return place;
                }
                variables.Set("RCLONE_CONFIG", shared.server->Config());
                place = std::make_unique<RcloneRemote>("dav:" + platform::NameOf(root), RcloneSettings{},
                                                       root + platform::PathSeparator + "scratch");
                return place;
            }};
}
