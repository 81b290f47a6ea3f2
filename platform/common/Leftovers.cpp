#include <filesystem>

#include "platform/Files.h"
#include "platform/common/Utf8Paths.h"

namespace platform {

namespace fs = std::filesystem;

// The temporary files of a replacement are named ".<name>.quilpik-<suffix>" (see the
// backends' TemporaryFile); the suffix is letters and digits.
static bool IsOurTemporaryName(const std::string& name)
{
    static const std::string marker = ".quilpik-";
    const auto at = name.rfind(marker);
    if (name.empty() || name.front() != '.' || at == std::string::npos || at == 0)
        return false;
    const std::string suffix = name.substr(at + marker.size());
    if (suffix.size() < 6)
        return false;
    for (const char c : suffix) {
        if (!(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z'))
            return false;
    }
    return true;
}

void RemoveLeftoverTemporaries(const std::string& folder)
{
    std::error_code failure;
    fs::directory_iterator entries(detail::FsPath(folder), failure);
    if (failure)
        return;
    for (const fs::directory_entry& entry : entries) {
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && !entry.is_symlink(ignored) &&
            IsOurTemporaryName(detail::Utf8(entry.path().filename())))
            fs::remove(entry.path(), ignored);
    }
}

}  // namespace platform
