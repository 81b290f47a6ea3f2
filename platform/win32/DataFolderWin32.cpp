#include "platform/DataFolder.h"

namespace platform {

// The program keeps its slots beside itself on Windows, as it always has.
bool FolderWritable(const std::string&)
{
    return true;
}

std::string UserDataFolder()
{
    return {};
}

}  // namespace platform
