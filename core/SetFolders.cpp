/*
 * Decides by path whether a folder can take an exported set or already holds one, and makes new
 * set folders, handing the outcome back to the caller.
 */
#include "core/SlotKeeper.h"
#include "platform/Files.h"

bool SlotKeeper::IsSetFolder(const std::string& dir) const
{
    return CanExportTo(dir) && platform::FileExists(WithSlash(dir) + SetSettingsName);
}

bool SlotKeeper::CanExportTo(const std::string& dir) const
{
    // The slash is added first so that dir compares the same with or without one at its end.
    return !dir.empty() && WithSlash(dir) != places_.AppDir;
}

// With the computer node chosen (no parent) the folder goes into the root.
SlotKeeper::NewFolder SlotKeeper::MakeSetFolder(const std::string& parent, const std::string& name) const
{
    NewFolder folder;
    folder.path = WithSlash(parent) + name;
    if (platform::FolderExists(folder.path)) {
        folder.outcome = NewFolder::Outcome::ExistedAlready;
        return folder;
    }
    const bool made = platform::CreateFolders(folder.path, &folder.error);
    folder.outcome = made ? NewFolder::Outcome::Made : NewFolder::Outcome::Failed;
    return folder;
}
