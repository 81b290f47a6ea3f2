/*
 * Lists the regular files below a folder with their sizes, and removes whole folder trees. The
 * walk gathers everything before it returns, so a caller gets a full list or an error.
 */
#include "platform/FolderTree.h"

#include <filesystem>

#include "platform/common/SystemError.h"
#include "platform/common/Utf8Paths.h"

namespace platform {

namespace fs = std::filesystem;

Result<std::vector<TreeFile>> FilesUnder(const std::string& folder, std::size_t maxFiles)
{
    std::error_code failure;
    const fs::path root = detail::FsPath(folder);
    // The root's own status is taken without following a link, so a link to a folder is refused as
    // NotAFolder.
    const fs::file_status rootStatus = fs::symlink_status(root, failure);
    if (failure)
        return detail::SystemError(Action::Open, folder, failure);
    if (!fs::is_directory(rootStatus))
        return FoundError(Action::Open, folder, fs::exists(rootStatus) ? ErrorCode::NotAFolder : ErrorCode::NotFound);
    std::vector<TreeFile> files;
    fs::recursive_directory_iterator entries(root, failure);
    for (; !failure && entries != fs::recursive_directory_iterator(); entries.increment(failure)) {
        const fs::file_status status = entries->symlink_status(failure);
        if (failure || !fs::is_regular_file(status))
            continue;
        // Checked before adding: with maxFiles 2, two files pass and a third fails the call.
        // Folders and links do not count.
        if (files.size() == maxFiles)
            return FoundError(Action::Read, folder, ErrorCode::TooLarge);
        const std::uint64_t size = entries->file_size(failure);
        if (failure)
            break;
        // Names are relative to root with "/" on every system: "sub/a.txt" for a.txt in its folder
        // sub.
        const std::u8string name = entries->path().lexically_relative(root).generic_u8string();
        files.push_back({std::string(name.begin(), name.end()), size});
    }
    if (failure)
        return detail::SystemError(Action::Read, folder, failure);
    return files;
}

Result<void> RemoveFolderTree(const std::string& folder)
{
    std::error_code failure;
    // A folder that is already gone is no failure for remove_all.
    fs::remove_all(detail::FsPath(folder), failure);
    if (failure)
        return detail::SystemError(Action::Remove, folder, failure);
    return Done();
}

}  // namespace platform
