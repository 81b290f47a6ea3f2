/*
 * Opens a plain folder as a place: it makes the folder under the test's root, points PATH at a
 * second folder that holds no programs, and returns a remote on the first, never giving a reason
 * to skip.
 */
#include "SyncPlaces.h"

#include <filesystem>

#include "core/sync/FolderRemote.h"
#include "platform/Paths.h"
#include "support/TempFolder.h"

PlaceUnderTest FolderPlace()
{
    return {"Folder", [](const std::string& root, ScopedVariables& variables, std::string*) {
                const std::string place = root + platform::PathSeparator + "place";
                const std::string noPrograms = root + platform::PathSeparator + "no-programs";
                std::filesystem::create_directories(FsPath(place));
                std::filesystem::create_directories(FsPath(noPrograms));
                variables.Set("PATH", noPrograms);
                return std::unique_ptr<Remote>(std::make_unique<FolderRemote>(place));
            }};
}
