#pragma once

#include <string>

// The sync of two machines' program folders through rclone's WebDAV server on the loopback,
// beside rclone's own listing and copies of the same files on the same server.
void BenchSync(const std::string& work, int runs);
