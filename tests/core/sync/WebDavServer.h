#pragma once

#include <memory>
#include <string>

#include <sys/types.h>

#include "SyncPlaces.h"
#include "support/TempFolder.h"

// rclone's WebDAV server for a folder, on 127.0.0.1 at a port the system picks, and an rclone
// configuration file with a webdav remote "dav" that reaches it.
class WebDavServer {
public:
    // Starts the server; Running() tells whether it came up, Why() why not.
    WebDavServer(std::string folder, std::string config);
    ~WebDavServer();
    WebDavServer(const WebDavServer&) = delete;
    WebDavServer& operator=(const WebDavServer&) = delete;

    [[nodiscard]] bool Running() const { return pid_ > 0; }
    // The configuration file, with the remote "dav".
    [[nodiscard]] const std::string& Config() const { return config_; }
    [[nodiscard]] const std::string& Why() const { return why_; }
    // Stops it, as a server that goes away; Start brings it back at the same address.
    void Stop();
    bool Start();

private:
    std::string folder_;
    std::string config_;
    std::string address_ = "127.0.0.1:0";
    std::string why_;
    pid_t pid_ = -1;
};

// A folder served, with its server and the configuration that reaches it.
struct Served {
    Served();
    TempFolder folder;
    std::unique_ptr<WebDavServer> server;
};

// rclone's WebDAV server as a kind of place: one server for every test of a process, each
// test on a remote path of its own.
[[nodiscard]] PlaceUnderTest WebDavPlace();
