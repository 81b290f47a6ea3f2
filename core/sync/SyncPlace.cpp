/*
 * Tells from the text of a place whether it is a folder or an rclone path, and opens the Remote
 * for it. The full path is tested first, because the drive in "C:\Sync" would otherwise pass as a
 * remote named "C". The kind says nothing of whether the place exists; for an rclone path,
 * OpenPlace also looks the name up among the remotes rclone lists.
 */
#include "core/sync/SyncPlace.h"

#include <algorithm>

#include "core/sync/FolderRemote.h"
#include "platform/Paths.h"

namespace {

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsFullPath(const std::string& place)
{
    if (platform::PathSeparator == '/')
        return place.starts_with('/');
    const auto separator = [](char c) { return c == '\\' || c == '/'; };
    // A drive needs the separator after its colon: "C:Sync" depends on the drive's current folder,
    // so it is no full path.
    return (place.size() >= 3 && IsLetter(place[0]) && place[1] == ':' && separator(place[2])) ||
           (place.size() >= 2 && separator(place[0]) && separator(place[1]));
}

// rclone's rule for a remote's name: letters, digits and "_-.+@ ", not starting with "-" or " ".
bool IsRemoteName(const std::string& name)
{
    return !name.empty() && name.front() != '-' && name.front() != ' ' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return IsLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '+' ||
                      c == '@' || c == ' ';
           });
}

}  // namespace

std::string RemoteNameOf(const std::string& place)
{
    // Without a colon, find gives npos and the whole text comes back, so callers test for the
    // colon themselves.
    return place.substr(0, place.find(':'));
}

PlaceKind KindOfPlace(const std::string& place)
{
    if (IsFullPath(place))
        return PlaceKind::Folder;
    // ":webdav,url=x:" has its first colon at the start, which leaves an empty name, and
    // IsRemoteName refuses that.
    if (place.find(':') != std::string::npos && IsRemoteName(RemoteNameOf(place)))
        return PlaceKind::Rclone;
    return PlaceKind::Neither;
}

platform::Result<std::unique_ptr<Remote>> OpenPlace(const std::string& place, const RcloneSettings& rclone,
                                                    const std::string& scratch)
{
    switch (KindOfPlace(place)) {
    case PlaceKind::Folder:
        return std::unique_ptr<Remote>(std::make_unique<FolderRemote>(platform::WithoutSlash(place)));
    case PlaceKind::Rclone: {
        const auto remotes = RcloneRemotes(rclone);
        if (!remotes)
            return remotes.error();
        if (std::find(remotes->begin(), remotes->end(), RemoteNameOf(place)) == remotes->end())
            return platform::FoundError(platform::Action::Open, RemoteNameOf(place) + ":",
                                        platform::ErrorCode::NotFound);
        return std::unique_ptr<Remote>(std::make_unique<RcloneRemote>(place, rclone, scratch));
    }
    case PlaceKind::Neither:
        break;
    }
    return platform::FoundError(platform::Action::Open, place, platform::ErrorCode::BadFormat);
}
