#include "platform/FolderRoots.h"

#include <algorithm>

#include "platform/HomeFolder.h"
#include "platform/wine/PrefixFolders.h"

namespace platform {

namespace {

// The folder a path names, links resolved; empty when it is no folder.
std::string RealFolder(const std::string& path)
{
    return FolderIdentity(path).value_or(std::string());
}

}  // namespace

std::vector<FolderRoot> UserFolderRoots(const WinePrefix& prefix)
{
    std::vector<FolderRoot> roots;
    const auto add = [&roots](const std::string& caption, const std::string& path) {
        const bool known = path.empty() || path == "/" ||
                           std::any_of(roots.begin(), roots.end(), [&](const FolderRoot& root) { return root.path == path; });
        if (!known)
            roots.push_back({caption, path});
    };
    const std::string home = HomeFolder();
    if (!home.empty())
        add(home, RealFolder(home));

    // Wine names its drives "a:" to "z:" in dosdevices; "c::" and the like are raw devices.
    const std::string dosdevices = prefix.folder + "/dosdevices/";
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const std::string drive = std::string(1, letter) + ':';
        add(std::string(1, static_cast<char>(letter - 'a' + 'A')) + ":\\", RealFolder(dosdevices + drive));
    }
    return roots;
}

}  // namespace platform
