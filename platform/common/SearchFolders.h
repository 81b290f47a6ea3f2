#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

// The folders of a search path such as PATH, in order: an empty entry, which would stand for
// the working folder, is left out, and quotes around an entry (as Windows allows) are dropped.
inline std::vector<std::string> SearchFolders(std::string_view value, char separator)
{
    std::vector<std::string> folders;
    for (std::size_t start = 0; start <= value.size();) {
        std::size_t end = value.find(separator, start);
        if (end == std::string_view::npos)
            end = value.size();
        std::string_view folder = value.substr(start, end - start);
        if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"')
            folder = folder.substr(1, folder.size() - 2);
        if (!folder.empty())
            folders.emplace_back(folder);
        start = end + 1;
    }
    return folders;
}

}  // namespace platform::detail
