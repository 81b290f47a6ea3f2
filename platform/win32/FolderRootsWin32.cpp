#include "platform/FolderRoots.h"

namespace platform {

// The drives are the system's own, which the choosers list already.
std::vector<FolderRoot> UserFolderRoots(const WinePrefix&)
{
    return {};
}

}  // namespace platform
