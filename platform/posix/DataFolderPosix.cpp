#include "platform/DataFolder.h"

#include <cstdlib>
#include <unistd.h>

#include "platform/posix/WinePrefixes.h"

namespace platform {

// access() also knows a read-only mount, where permission bits say nothing.
bool FolderWritable(const std::string& folder)
{
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string UserDataFolder()
{
    // The XDG base folders are absolute; a relative value is to be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const std::string base = dataHome && dataHome[0] == '/' ? dataHome : HomeFolder() + "/.local/share";
    return base + "/quilpik";
}

}  // namespace platform
