#include "platform/wine/PrefixFolders.h"

#include <algorithm>
#include <filesystem>

#include "platform/common/Utf8Paths.h"

namespace platform {

namespace fs = std::filesystem;
using detail::FsPath;
using detail::Utf8;

std::vector<std::string> SortedEntries(const std::string& folder)
{
    std::vector<std::string> entries;
    std::error_code error;
    for (fs::directory_iterator it(FsPath(folder), error), end; !error && it != end; it.increment(error))
        entries.push_back(Utf8(it->path()));
    std::sort(entries.begin(), entries.end());
    return entries;
}

std::string ExpandHome(const std::string& path, const std::string& home)
{
    if (path == "~" || path.starts_with("~/"))
        return home + path.substr(1);
    return path;
}

std::optional<std::string> FolderIdentity(const std::string& folder)
{
    std::error_code error;
    const fs::path resolved = fs::canonical(FsPath(folder), error);
    if (error || !fs::is_directory(resolved, error))
        return std::nullopt;
    return Utf8(resolved);
}

}  // namespace platform
