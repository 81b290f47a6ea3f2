#include "core/SlotKeeper.h"
#include "platform/Files.h"

// A slot folder that is a link, a file or anything but a folder of its own, or whose save is
// anything but a regular file, cannot hold a save safely: a copy through it would land
// elsewhere, or what stands there would be taken for an empty slot and replaced. The game's
// own folder as a slot folder would have the copy back copy the save onto itself.
bool SlotKeeper::SlotDamaged(int slot) const
{
    const std::string folder = places_.SlotFolder(slot);
    if (platform::KindOf(folder) != platform::EntryKind::Folder)
        return true;
    const auto save = platform::KindOf(places_.SlotFile(slot));
    if (save != platform::EntryKind::Missing && save != platform::EntryKind::File)
        return true;
    return platform::SameEntry(folder, places_.GameDir);
}

int SlotKeeper::SlotThatIsTheGameFolder() const
{
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (platform::SameEntry(places_.SlotFolder(slot), places_.GameDir))
            return slot;
    }
    return 0;
}
