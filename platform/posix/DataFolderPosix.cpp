#include "platform/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

#include "platform/HomeFolder.h"

namespace platform {

// access() also knows a read-only mount, where permission bits say nothing (to root).
bool FolderRefusesWrites(const std::string& folder)
{
    if (::access(folder.c_str(), W_OK | X_OK) == 0)
        return false;
    return errno == EACCES || errno == EROFS || errno == EPERM;
}

std::string UserDataFolder()
{
    // The XDG base folders are absolute; a relative value is to be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const std::string base = dataHome && dataHome[0] == '/' ? dataHome : HomeFolder() + "/.local/share";
    return base + "/quilpik";
}

}  // namespace platform
