#pragma once

#include <string>
#include <vector>

#include "platform/FolderTree.h"
#include "platform/Result.h"

// The place where the slots meet, as the sync reads and writes it: an rclone remote path or a
// plain folder. Files are named by their path below the place, with "/" between folders
// (core/sync/RemoteLayout.h); a local folder holds them under the same names.
class Remote {
public:
    virtual ~Remote() = default;

    // The place as the user gave it, for messages.
    [[nodiscard]] virtual const std::string& Place() const = 0;
    // Every file under the place. A new remote path that holds nothing yet lists as empty; a
    // folder that is not there (a USB stick not plugged in) fails.
    [[nodiscard]] virtual platform::Result<std::vector<platform::TreeFile>> List() = 0;
    // Copies the named files into the local folder.
    [[nodiscard]] virtual platform::Result<void> Download(const std::vector<std::string>& names,
                                                          const std::string& folder) = 0;
    // Copies the named files of the local folder to the place.
    [[nodiscard]] virtual platform::Result<void> Upload(const std::string& folder,
                                                        const std::vector<std::string>& names) = 0;
    // Puts the local file at the place under the name, so that no reader ever sees part of it.
    [[nodiscard]] virtual platform::Result<void> PutWhole(const std::string& file, const std::string& name) = 0;
    // Upload, then PutWhole once every one of those files is there, in as few steps as the
    // place allows.
    [[nodiscard]] virtual platform::Result<void> UploadThenPut(const std::string& folder,
                                                               const std::vector<std::string>& names,
                                                               const std::string& file, const std::string& name)
    {
        if (auto uploaded = Upload(folder, names); !uploaded)
            return uploaded;
        return PutWhole(file, name);
    }
    // Removes the named files; one that is not there is no failure.
    [[nodiscard]] virtual platform::Result<void> Remove(const std::vector<std::string>& names) = 0;
    // Removes what a copy into that folder of the place left when it was cut off, where the
    // listing does not show it by a name of the layout.
    [[nodiscard]] virtual platform::Result<void> RemoveLeftovers(const std::string& folder) = 0;
};

// The path of a file of the place inside a local folder laid out like it.
[[nodiscard]] std::string LocalPathOf(const std::string& folder, const std::string& name);
