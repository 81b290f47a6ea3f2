#include "core/sync/RcloneRemote.h"

#include <nlohmann/json.hpp>

#include <regex>
#include <set>

#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

using platform::Action;
using platform::ErrorCode;

// rclone's exit statuses for a directory or a file that is not there.
constexpr int DirectoryNotFound = 3;
constexpr int FileNotFound = 4;
// What rclone prints of a listing of the place: generous, and yet bounded.
constexpr std::size_t MaxListingBytes = 64 * 1024 * 1024;
constexpr std::size_t MaxDetailBytes = 2000;

// The end of rclone's message, where it says what went wrong.
std::string Detail(const std::string& errors)
{
    std::string detail = errors;
    while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r' || detail.back() == ' '))
        detail.pop_back();
    if (detail.size() > MaxDetailBytes)
        detail = detail.substr(detail.size() - MaxDetailBytes);
    return WithoutCredentials(detail);
}

// What is left of a run's time, within the deadline; none once it has passed.
std::optional<std::chrono::milliseconds> TimeLimit(const RcloneSettings& settings)
{
    const auto deadline = settings.deadline ? settings.deadline() : std::nullopt;
    if (!deadline)
        return settings.timeLimit;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return std::nullopt;
    return std::min(left, settings.timeLimit);
}

// rclone finds the named files at the place either by asking for each on its own
// (--no-traverse) or by listing each folder on the way to them: every request to a remote
// costs (rclone spaces a WebDAV server's by 10 ms), so the way with fewer requests.
bool AskForEach(const std::vector<std::string>& names)
{
    std::set<std::string> folders;
    for (const std::string& name : names) {
        for (auto slash = name.rfind('/'); slash != std::string::npos && slash > 0; slash = name.rfind('/', slash - 1))
            folders.insert(name.substr(0, slash));
    }
    // The place itself is listed too.
    return names.size() <= folders.size() + 1;
}

}  // namespace

std::string WithoutCredentials(const std::string& message)
{
    static const std::regex userInfo("([A-Za-z][A-Za-z0-9+.-]*://)[^/@\\s]*@");
    return std::regex_replace(message, userInfo, "$1");
}

std::string RcloneRemote::PathOf(const std::string& name) const
{
    if (name.empty())
        return place_;
    const char last = place_.empty() ? ':' : place_.back();
    return place_ + (last == ':' || last == '/' ? "" : "/") + name;
}

platform::Result<platform::CommandOutput> RcloneRemote::Run(std::vector<std::string> arguments, Action action,
                                                            const std::string& what) const
{
    arguments.insert(arguments.begin(), settings_.program);
    if (settings_.config)
        arguments.insert(arguments.end(), {"--config", *settings_.config});
    // Never a question on a terminal, only errors in what it prints, without times before them;
    // a place that is down fails in a moment, not after rounds of retries (the next sync tries again).
    arguments.insert(arguments.end(), {"--ask-password=false", "--quiet", "--log-format", "", "--retries", "1",
                                       "--low-level-retries", "3"});
    const auto limit = TimeLimit(settings_);
    if (!limit)
        return platform::FoundError(Action::Run, settings_.program, ErrorCode::TimedOut);
    auto run = platform::RunCommand(arguments, {MaxListingBytes, *limit, settings_.meanwhile});
    if (!run)
        return run.error();
    if (run->exitStatus != 0) {
        const ErrorCode code = run->exitStatus == DirectoryNotFound || run->exitStatus == FileNotFound
                                   ? ErrorCode::NotFound
                                   : ErrorCode::CommandFailed;
        platform::Error error = platform::FoundError(action, what, code);
        error.systemCode = run->exitStatus;
        error.detail = Detail(run->errors);
        return error;
    }
    return run;
}

platform::Result<std::vector<std::string>> RcloneRemotes(const RcloneSettings& settings)
{
    std::vector<std::string> arguments = {settings.program, "listremotes"};
    if (settings.config)
        arguments.insert(arguments.end(), {"--config", *settings.config});
    arguments.push_back("--ask-password=false");
    const auto limit = TimeLimit(settings);
    if (!limit)
        return platform::FoundError(Action::Run, settings.program, ErrorCode::TimedOut);
    const auto run = platform::RunCommand(arguments, {1024 * 1024, *limit, settings.meanwhile});
    if (!run)
        return run.error();
    if (run->exitStatus != 0) {
        platform::Error error = platform::FoundError(Action::Run, settings.program, ErrorCode::CommandFailed);
        error.systemCode = run->exitStatus;
        error.detail = Detail(run->errors);
        return error;
    }
    std::vector<std::string> remotes;
    std::size_t start = 0;
    for (std::size_t end; (end = run->output.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = run->output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 1 && line.back() == ':')
            remotes.push_back(line.substr(0, line.size() - 1));
    }
    return remotes;
}

platform::Result<std::vector<platform::TreeFile>> RcloneRemote::List()
{
    auto run = Run({"lsjson", "--recursive", "--files-only", "--no-mimetype", "--no-modtime", "--fast-list", place_},
                   Action::Read, place_);
    // A remote path that nothing was written to yet.
    if (!run && run.error().code == ErrorCode::NotFound)
        return std::vector<platform::TreeFile>();
    if (!run)
        return run.error();
    const auto listing = nlohmann::json::parse(run->output, nullptr, false);
    if (!listing.is_array())
        return platform::FoundError(Action::Read, place_, ErrorCode::BadFormat);
    std::vector<platform::TreeFile> files;
    for (const auto& entry : listing) {
        if (!entry.is_object() || !entry.contains("Path") || !entry["Path"].is_string() || !entry.contains("Size") ||
            !entry["Size"].is_number_unsigned())
            return platform::FoundError(Action::Read, place_, ErrorCode::BadFormat);
        files.push_back({entry["Path"].get<std::string>(), entry["Size"].get<std::uint64_t>()});
    }
    return files;
}

// The names go into a file that rclone reads as it is: one name a line, none taken for a
// pattern or a comment.
platform::Result<void> RcloneRemote::RunForFiles(std::vector<std::string> arguments,
                                                 const std::vector<std::string>& names, Action action) const
{
    if (names.empty())
        return platform::Done();
    std::string list;
    for (const std::string& name : names)
        list += name + "\n";
    const std::string listFile = scratch_ + platform::PathSeparator + "rclone-files.txt";
    if (auto made = platform::CreateFolders(scratch_); !made)
        return made;
    if (auto written = platform::WriteWholeFile(listFile, list); !written)
        return written;
    arguments.insert(arguments.end(), {"--files-from-raw", listFile});
    if (AskForEach(names))
        arguments.push_back("--no-traverse");
    const auto run = Run(std::move(arguments), action, place_);
    platform::IgnoreFailure(platform::RemoveFile(listFile), "written anew for each run");
    if (!run)
        return run.error();
    return platform::Done();
}

platform::Result<void> RcloneRemote::Download(const std::vector<std::string>& names, const std::string& folder)
{
    return RunForFiles({"copy", place_, folder}, names, Action::Read);
}

// Only what the listing showed missing is uploaded: rclone need not look at the place first.
platform::Result<void> RcloneRemote::Upload(const std::string& folder, const std::vector<std::string>& names)
{
    return RunForFiles({"copy", folder, place_, "--no-check-dest"}, names, Action::Write);
}

// Uploaded under a name of its own, then moved, which the remote does at once on its side.
platform::Result<void> RcloneRemote::PutWhole(const std::string& file, const std::string& name)
{
    if (auto copied = Run({"copyto", file, PathOf(PartialName(name))}, Action::Write, PathOf(name)); !copied)
        return copied.error();
    return MoveIntoName(name);
}

// A run of rclone costs more than a small file's upload: the file goes up beside the saves.
platform::Result<void> RcloneRemote::UploadThenPut(const std::string& folder, const std::vector<std::string>& names,
                                                   const std::string& file, const std::string& name)
{
    const std::string staged = LocalPathOf(folder, PartialName(name));
    if (auto made = platform::CreateFolders(platform::FolderOf(staged)); !made)
        return made;
    if (auto copied = platform::CopyFileReplacing(file, staged); !copied)
        return copied;
    std::vector<std::string> all = names;
    all.push_back(PartialName(name));
    if (auto uploaded = Upload(folder, all); !uploaded)
        return uploaded;
    return MoveIntoName(name);
}

platform::Result<void> RcloneRemote::MoveIntoName(const std::string& name) const
{
    if (auto moved = Run({"moveto", PathOf(PartialName(name)), PathOf(name)}, Action::Replace, PathOf(name)); !moved)
        return moved.error();
    return platform::Done();
}

platform::Result<void> RcloneRemote::Remove(const std::vector<std::string>& names)
{
    return RunForFiles({"delete", place_}, names, Action::Remove);
}
