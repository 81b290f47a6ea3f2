#include "platform/DataFolder.h"

namespace platform {

// The program keeps its slots beside itself on Windows, as it always has.
bool FolderRefusesWrites(const std::string&)
{
    return false;
}

std::string UserDataFolder()
{
    return {};
}

}  // namespace platform
