/*
 * Looks at a slot's folder and save file on disk and turns what it finds into a damage reason, a
 * yes or no, or a Slot value. SlotHolding builds on SaveAt, while SlotDamageOf and DamagedNow
 * judge the folder separately. Only DamagedNow changes state, in the table passed to it.
 */
#include "core/SlotOnDisk.h"

#include "core/SettingsFile.h"
#include "platform/Files.h"

using platform::EntryKind;

std::optional<SlotDamage> SlotDamageOf(const Places& places, int slot)
{
    const std::string folder = places.SlotFolder(slot);
    switch (platform::KindOf(folder)) {
    case EntryKind::Folder:
        break;
    case EntryKind::Link:
        return SlotDamage::FolderIsLink;
    default:
        return SlotDamage::FolderIsNotAFolder;
    }
    // The folder is judged first because the save's path runs through it.
    const std::string save = places.SlotFile(slot);
    switch (platform::KindOf(save)) {
    // A missing save is no damage: the slot is simply free.
    case EntryKind::Missing:
    case EntryKind::File:
        break;
    case EntryKind::Link:
        // A save kept elsewhere (a synced folder) is read through its link; what replaces it
        // replaces the link.
        if (!platform::FileExists(save))
            return SlotDamage::SaveLeadsNowhere;
        break;
    case EntryKind::Folder:
        return SlotDamage::SaveIsAFolder;
    case EntryKind::Other:
        return SlotDamage::SaveIsNotAFile;
    }
    if (platform::SameEntry(folder, places.gameFolder))
        return SlotDamage::FolderIsTheGameFolder;
    return std::nullopt;
}

bool DamagedNow(SlotTable& table, const Places& places, int slot)
{
    if (table[slot].Damaged())
        return true;
    const std::string folder = places.SlotFolder(slot);
    DamagedSlot damaged;
    if (platform::KindOf(folder) == EntryKind::Link)
        damaged.why = SlotDamage::FolderIsLink;
    else if (platform::SameEntry(folder, places.gameFolder))
        damaged.why = SlotDamage::FolderIsTheGameFolder;
    else
        return false;
    // The bytes must be taken before the assignment below, which destroys the OccupiedSlot that
    // this pointer refers to. A free slot leaves both strings empty.
    if (const OccupiedSlot* occupied = table[slot].Occupied()) {
        damaged.nameBytes = StoredBytes(occupied->name);
        damaged.commentBytes = StoredBytes(occupied->comment);
    }
    table[slot] = std::move(damaged);
    return true;
}

bool GameFolderHoldsSlotSave(const Places& places, int slot)
{
    if (places.gameFolder.empty())
        return false;
    const std::string gameSave = places.GameSaveFile();
    const std::string slotSave = places.SlotFile(slot);
    const auto slotStamp = platform::LastWriteStamp(slotSave);
    // The stamps are compared first, so that contents are read only when they match. Testing
    // slotStamp keeps two absent stamps from counting as equal.
    return platform::FileExists(gameSave) && slotStamp && platform::LastWriteStamp(gameSave) == slotStamp &&
           platform::SameContent(gameSave, slotSave);
}

std::optional<SlotSave> SaveAt(const std::string& file)
{
    if (!platform::FileExists(file))
        return std::nullopt;
    const auto written = platform::LastWriteLocalTime(file);
    if (!written)
        return std::nullopt;
    // An unreadable size becomes 0, whereas an unreadable time above means no save at all.
    return SlotSave{file, *written, platform::FileSize(file).value_or(0)};
}

Slot SlotHolding(const Places& places, int slot, StoredText name, StoredText comment)
{
    auto save = SaveAt(places.SlotFile(slot));
    if (!save)
        return Slot();
    return OccupiedSlot{std::move(*save), std::move(name), std::move(comment)};
}
