#include <climits>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/Paths.h"

namespace platform {

std::string LinkedFile(const std::string& path)
{
    // As many links as the system follows in one path before it calls it a loop.
    constexpr int MostLinks = 40;
    std::string current = path;
    for (int followed = 0; followed < MostLinks; ++followed) {
        struct stat info;
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
            return path;
        target.resize(static_cast<std::size_t>(length));
        current = target.front() == '/' ? target : WithSlash(FolderOf(current)) + target;
    }
    return path;
}

}  // namespace platform
