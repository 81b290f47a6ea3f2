#include "core/Places.h"

#include "platform/Paths.h"

using platform::PathSeparator;

// Paths are UTF-8, in which a separator byte never stands inside a multi-byte character.
static bool EndsWithSeparator(const std::string& path)
{
    return !path.empty() && path.back() == PathSeparator;
}

std::string WithSlash(const std::string& path)
{
    return EndsWithSeparator(path) ? path : path + PathSeparator;
}

std::string WithoutSlash(const std::string& path)
{
    if (path.size() <= platform::MaxRootLength || !EndsWithSeparator(path))
        return path;
    return path.substr(0, path.size() - 1);
}

std::string FolderOf(const std::string& path)
{
    const auto last = path.rfind(PathSeparator);
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string SettingsPathFor(const std::string& executablePath)
{
    const std::string folder = FolderOf(executablePath);
    std::string name = executablePath.substr(folder.size());
    const auto dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return folder + name + ".INI";
}

std::string SlotFolderIn(const std::string& folder, int n)
{
    return folder + std::to_string(n);
}

std::string SlotFileIn(const std::string& folder, int n)
{
    return SlotFolderIn(folder, n) + PathSeparator + SaveFileName;
}

std::string Places::SlotFolder(int n) const
{
    return SlotFolderIn(AppDir, n);
}

std::string Places::SlotFile(int n) const
{
    return SlotFileIn(AppDir, n);
}
