/*
 * Compares the game's folder with the data folder and each slot folder, by path text and by the
 * entry on disk.
 */
#include "core/GameFolder.h"

#include "core/Messages.h"
#include "platform/Files.h"

std::optional<std::string> GameFolderClash(const Places& places)
{
    const std::string game = WithoutSlash(places.gameFolder);
    if (game == WithoutSlash(places.dataFolder) || platform::SameEntry(game, places.dataFolder))
        return messages::GameFolderIsTheDataFolder;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const std::string folder = places.SlotFolder(slot);
        // A slot path that is a link passes this test unless the texts match;
        // SlotThatIsTheGameFolder, which does not ask the kind, finds it.
        if (game == folder ||
            (platform::KindOf(folder) == platform::EntryKind::Folder && platform::SameEntry(game, folder)))
            return messages::GameFolderIsASlot(slot);
    }
    return std::nullopt;
}

int SlotThatIsTheGameFolder(const Places& places)
{
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (platform::SameEntry(places.SlotFolder(slot), places.gameFolder))
            return slot;
    }
    return 0;
}
