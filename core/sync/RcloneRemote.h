#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/sync/Remote.h"
#include "platform/CommandRun.h"

// How rclone is run: the user's own rclone and its configuration, which rclone finds itself
// (RCLONE_CONFIG, or its default file); the program names a configuration file only when it
// is given one. The program never reads that file: the remote's credentials stay rclone's.
struct RcloneSettings {
    std::string program = "rclone";
    std::optional<std::string> config;
    std::chrono::milliseconds timeLimit = std::chrono::minutes(10);  // for each run of rclone
    // What the caller does while rclone runs (its windows kept alive), as
    // platform::CommandLimits::meanwhile; none to just wait.
    std::function<void()> meanwhile = {};
    // The moment by which every run must have ended, asked before each run; none where only
    // timeLimit holds. A run that it cuts short fails with TimedOut.
    std::function<std::optional<std::chrono::steady_clock::time_point>()> deadline = {};
};

// The names of the remotes that rclone's configuration holds ("gdrive", without the colon).
[[nodiscard]] platform::Result<std::vector<std::string>> RcloneRemotes(const RcloneSettings& settings);

// An rclone remote path ("gdrive:QuilPik") as the place. Each step is one run of rclone,
// without a shell, the remote path passed as one argument; a run that fails gives rclone's
// own message as the failure's detail (addresses stripped of any user and password in them).
class RcloneRemote : public Remote {
public:
    // scratch: a folder of the program's own, where the lists of files for rclone are written.
    RcloneRemote(std::string place, RcloneSettings settings, std::string scratch)
        : place_(std::move(place)), settings_(std::move(settings)), scratch_(std::move(scratch))
    {
    }

    const std::string& Place() const override { return place_; }
    platform::Result<std::vector<platform::TreeFile>> List() override;
    platform::Result<void> Download(const std::vector<std::string>& names, const std::string& folder) override;
    platform::Result<void> Upload(const std::string& folder, const std::vector<std::string>& names) override;
    platform::Result<void> PutWhole(const std::string& file, const std::string& name) override;
    // In one run of rclone: the saves and the file under its name of its own, then the move.
    platform::Result<void> UploadThenPut(const std::string& folder, const std::vector<std::string>& names,
                                         const std::string& file, const std::string& name) override;
    platform::Result<void> Remove(const std::vector<std::string>& names) override;
    // A record cut off on its way up keeps its own name, which the listing shows.
    platform::Result<void> RemoveLeftovers(const std::string&) override { return platform::Done(); }

private:
    [[nodiscard]] std::string PathOf(const std::string& name) const;
    // Runs rclone with the arguments and the program's own options; a failure names `what`.
    [[nodiscard]] platform::Result<platform::CommandOutput> Run(std::vector<std::string> arguments,
                                                                platform::Action action, const std::string& what) const;
    // Runs a copy or a delete of the named files only.
    [[nodiscard]] platform::Result<void> RunForFiles(std::vector<std::string> arguments,
                                                     const std::vector<std::string>& names,
                                                     platform::Action action) const;
    // The name a file is put under before it is moved to its own, and that move.
    [[nodiscard]] static std::string PartialName(const std::string& name) { return name + ".partial"; }
    [[nodiscard]] platform::Result<void> MoveIntoName(const std::string& name) const;

    std::string place_;
    RcloneSettings settings_;
    std::string scratch_;
};

// rclone's message with the user and password of any address in it left out
// ("https://user:secret@host" becomes "https://host").
[[nodiscard]] std::string WithoutCredentials(const std::string& message);
