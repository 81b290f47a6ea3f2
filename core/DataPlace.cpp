/*
 * Chooses between the executable's folder and the user's data folder by two checks, the install
 * mark and whether the program's folder refuses writes, and derives the settings path to match.
 */
#include "core/DataPlace.h"

#include "core/Places.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"

DataPlace DataPlaceFor(const std::string& executablePath)
{
    const std::string programFolder = platform::FolderOf(executablePath);
    const std::string userFolder = platform::UserDataFolder();
    // Root may write to /usr/bin: only the install step's mark tells an installed program.
    const bool installed = platform::FileExists(InstalledMarkOf(executablePath));
    // Without a user data folder even an installed program stays beside its executable.
    if (userFolder.empty() || (!installed && !platform::FolderRefusesWrites(programFolder)))
        return {WithSlash(programFolder), SettingsPathFor(executablePath)};
    return {WithSlash(userFolder), WithSlash(userFolder) + SetSettingsName};
}

std::string InstalledMarkOf(const std::string& executablePath)
{
    return WithSlash(platform::FolderOf(executablePath)) + QUILPIK_INSTALLED_MARK;
}
