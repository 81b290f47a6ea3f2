#pragma once

#include <string>
#include <vector>

namespace bench {

// rclone's WebDAV server for a folder, on 127.0.0.1 at a port the system picks, and an rclone
// configuration file with a webdav remote "dav" that reaches it.
class WebDavServer {
public:
    // Starts the server and writes the configuration; stops the bench when it cannot. The server
    // ends with the object, or with the bench when a failure stops it.
    WebDavServer(const std::string& folder, const std::string& config);
    ~WebDavServer();
    WebDavServer(const WebDavServer&) = delete;
    WebDavServer& operator=(const WebDavServer&) = delete;
};

// Runs rclone with the arguments, its output thrown away; false unless it exits with 0.
bool RunRclone(const std::vector<std::string>& arguments);

}  // namespace bench
