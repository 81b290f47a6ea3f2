#include "core/DataPlace.h"

#include "core/Places.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"

DataPlace DataPlaceFor(const std::string& executablePath)
{
    const std::string programFolder = platform::FolderOf(executablePath);
    const std::string userFolder = platform::UserDataFolder();
    if (userFolder.empty() || !platform::FolderRefusesWrites(programFolder))
        return {WithSlash(programFolder), SettingsPathFor(executablePath)};
    // A folder that cannot be made shows up later, when a copy into it fails.
    static_cast<void>(platform::CreateFolders(userFolder, nullptr));
    return {WithSlash(userFolder), WithSlash(userFolder) + SetSettingsName};
}
