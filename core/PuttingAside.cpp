#include "core/Messages.h"
#include "core/SlotKeeper.h"
#include "core/UserInterface.h"
#include "platform/Files.h"
#include "platform/Trash.h"

// From the trash the user can take back a save lost to a wrong Delete, paste or import.
bool SlotKeeper::PutAside(const std::string& file, platform::Error* error)
{
    // A folder never goes to the trash in a save's place: the removal refuses it with its reason.
    if (platform::FolderExists(file))
        return platform::RemoveFile(file, error);
    if (!platform::FileExists(file))
        return true;
    if (platform::MoveToTrash(file, nullptr))
        return true;
    if (!removalAgreed_ && !ui_.ConfirmDefaultNo(file + "\n\n" + messages::TrashRefused)) {
        declined_ = true;
        return false;
    }
    return platform::RemoveFile(file, error);
}

// The old save leaves only once its replacement is whole beside it: a crash in between
// leaves the old save in its place or in the trash, and the new one in its temporary file.
bool SlotKeeper::ReplaceSave(const std::string& source, const std::string& target, platform::Error* error,
                             platform::FolderFlushes* batch)
{
    return platform::CopyFileReplacing(source, target, error, batch,
                                       [&](platform::Error* failure) { return PutAside(target, failure); });
}

// Before a set is copied: where a save that the copy replaces cannot go to the trash, the
// user is asked once, before anything changes, instead of halfway through the set.
bool SlotKeeper::AgreeToRemovalsOutsideTheTrash(const std::string& to)
{
    removalAgreed_ = false;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const std::string target = SlotFileIn(to, slot);
        if (!platform::FileExists(target) || platform::TrashCanTake(target))
            continue;
        if (!ui_.ConfirmDefaultNo(target + "\n\n" + messages::TrashRefused))
            return false;
        removalAgreed_ = true;
        break;
    }
    return true;
}
