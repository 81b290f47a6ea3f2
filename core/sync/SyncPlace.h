#pragma once

#include <memory>
#include <string>

#include "core/sync/RcloneRemote.h"
#include "core/sync/Remote.h"

// The value of SyncTo= names the place: a folder given by its full path (on Windows with its
// drive, "C:\Sync\QuilPik", or a share, "\\nas\quilpik"; a colon later in it is part of a
// name) or an rclone remote path, "name:path" with the name of a remote that rclone's
// configuration holds. Nothing else is taken: no relative folder, and no remote that rclone
// would make from the value itself (":webdav,url=...:"), which could carry a password.
enum class PlaceKind { Folder, Rclone, Neither };

[[nodiscard]] PlaceKind KindOfPlace(const std::string& place);
// The remote's name in an rclone remote path ("gdrive" of "gdrive:QuilPik").
[[nodiscard]] std::string RemoteNameOf(const std::string& place);

// The place, ready to sync with. Fails with BadFormat for a value that is neither kind,
// with rclone's own failure where it cannot be run (Start, NotFound: not installed), and with
// NotFound when rclone knows no remote of that name. scratch: a folder of the program's own.
[[nodiscard]] platform::Result<std::unique_ptr<Remote>>
OpenPlace(const std::string& place, const RcloneSettings& rclone, const std::string& scratch);
