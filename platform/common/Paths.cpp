/*
 * Splits and joins paths as plain text, without asking the file system.
 */
#include "platform/Paths.h"

namespace platform {

static bool EndsWithSeparator(const std::string& path)
{
    return !path.empty() && PathSeparators.find(path.back()) != std::string_view::npos;
}

std::string WithSlash(const std::string& path)
{
    return EndsWithSeparator(path) ? path : path + PathSeparator;
}

std::string WithoutSlash(const std::string& path)
{
    std::string result = path;
    // Stops at MaxRootLength, so that a root such as "/" keeps its separator.
    while (result.size() > MaxRootLength && EndsWithSeparator(result))
        result.pop_back();
    return result;
}

std::string FolderOf(const std::string& path)
{
    const auto last = path.find_last_of(PathSeparators);
    // The separator goes along so that WithoutSlash can recognise a root; "save.dat" alone gives
    // ".".
    return last == std::string::npos ? "." : WithoutSlash(path.substr(0, last + 1));
}

std::string NameOf(const std::string& path)
{
    // A path that ends in a separator has an empty name.
    const auto last = path.find_last_of(PathSeparators);
    return last == std::string::npos ? path : path.substr(last + 1);
}

}  // namespace platform
