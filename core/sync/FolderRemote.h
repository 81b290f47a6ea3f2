#pragma once

#include "core/sync/Remote.h"

// A plain folder as the place: one that Syncthing, Nextcloud's client or Dropbox keeps in
// step, a USB stick, a network share. Written through the program's own file layer, each
// file whole or not at all (a temporary file, flushed, renamed), so that a program that
// keeps the folder in step never sends half a file.
class FolderRemote : public Remote {
public:
    explicit FolderRemote(std::string folder) : folder_(std::move(folder)) {}

    const std::string& Place() const override { return folder_; }
    platform::Result<std::vector<platform::TreeFile>> List() override;
    platform::Result<void> Download(const std::vector<std::string>& names, const std::string& folder) override;
    platform::Result<void> Upload(const std::string& folder, const std::vector<std::string>& names) override;
    platform::Result<void> PutWhole(const std::string& file, const std::string& name) override;
    platform::Result<void> Remove(const std::vector<std::string>& names) override;
    platform::Result<void> RemoveLeftovers(const std::string& folder) override;

private:
    std::string folder_;
};
