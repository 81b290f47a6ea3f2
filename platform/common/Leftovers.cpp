/*
 * Clears a folder of the temporary files that interrupted replacements left, judging by name
 * alone. It is best effort: an unreadable folder or a file that cannot be removed is passed over
 * silently.
 */
#include <filesystem>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/common/FolderEntries.h"
#include "platform/common/Utf8Paths.h"

namespace platform {

namespace fs = std::filesystem;

// The temporary files of a replacement are named ".<name>.quilpik-<suffix>" (see the
// backends' TemporaryFile); the suffix is letters and digits.
static bool IsOurTemporaryName(const std::string& name)
{
    static const std::string marker = ".quilpik-";
    // The last marker counts, as the name before it may hold one too. ".save.dat.quilpik-a1B2c3"
    // has it at 9 and the suffix "a1B2c3", just long enough; ".quilpik-a1B2c3" has it at 0, with
    // no name before it, and is kept.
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
    const std::string parent = WithSlash(folder);
    const auto entries = detail::FolderEntries(folder);
    if (!entries)
        return;
    for (const detail::FolderEntry& entry : *entries) {
        std::error_code ignored;
        if (entry.kind == EntryKind::File && IsOurTemporaryName(entry.name))
            fs::remove(detail::FsPath(parent + entry.name), ignored);
    }
}

}  // namespace platform
