/*
 * Gives a sync access to the slots of one program folder: the save files, their names and comments
 * in the settings file, and each slot's history. Reading gathers a slot's state from the disk and
 * the settings without changing either. Taking and emptying change the save file first and the
 * texts last, because the leaving save's texts are read from those same settings. A step that
 * fails ends the call with its error, so the later steps don't run.
 */
#include "ProgramFolderSlots.h"

#include "core/sync/SyncRecord.h"
#include "platform/ContentHash.h"
#include "platform/Files.h"

using platform::EntryKind;
using platform::Result;

ProgramFolderSlots::ProgramFolderSlots(const std::string& dataFolder)
{
    // The folder must end in a separator, since names are appended to it as they are: "/r/Deck/"
    // gives "/r/Deck/game/".
    places_.dataFolder = dataFolder;
    places_.gameFolder = dataFolder + "game" + platform::PathSeparator;
    settings_.Open(dataFolder + SetSettingsName);
}

// As the slot table tells damage: a slot folder that is not a folder, a save that is a
// folder, a special file, or a link to anything but a regular file.
Result<SyncedSlots::Slot> ProgramFolderSlots::Read(int n)
{
    Slot slot;
    const EntryKind folder = platform::KindOf(places_.SlotFolder(n));
    const std::string save = places_.SlotFile(n);
    const EntryKind kind = platform::KindOf(save);
    // A missing folder is no damage: the save is then missing too, and the slot goes back as
    // constructed.
    if ((folder != EntryKind::Missing && folder != EntryKind::Folder) ||
        (kind != EntryKind::Missing && !platform::FileExists(save))) {
        slot.state = Slot::State::Damaged;
        return slot;
    }
    if (kind == EntryKind::Missing)
        return slot;
    const auto hash = platform::Sha256OfFile(save, MaxSaveBytes);
    const auto stamp = platform::LastWriteStamp(save);
    if (!hash)
        return hash.error();
    if (!stamp)
        return platform::FoundError(platform::Action::Read, save, platform::ErrorCode::NotFound);
    const SettingsFile::Contents texts = settings_.Read();
    slot.state = Slot::State::Occupied;
    slot.saveFile = save;
    slot.hash = *hash;
    // A size that can't be read becomes 0 and doesn't fail the read.
    slot.size = platform::FileSize(save).value_or(0);
    slot.lastWrite = *stamp;
    slot.name = texts.Bytes(SlotSection(n), "Name");
    slot.comment = texts.Bytes(SlotSection(n), "Comment");
    return slot;
}

LeavingSave ProgramFolderSlots::Leaving(int slot, LeaveReason reason, const std::string& machine) const
{
    const SettingsFile::Contents texts = settings_.Read();
    return {reason, texts.Bytes(SlotSection(slot), "Name"), texts.Bytes(SlotSection(slot), "Comment"), machine};
}

Result<void> ProgramFolderSlots::Take(int slot, const Incoming& save)
{
    if (auto made = platform::CreateFolders(places_.SlotFolder(slot)); !made)
        return made;
    // Read before SetTexts below replaces the name and comment with the incoming save's.
    const LeavingSave leaving = Leaving(slot, LeaveReason::Synced, save.machine);
    const bool occupied = platform::FileExists(places_.SlotFile(slot));
    // Without a save in the slot nothing leaves it, so the mover gets a null pointer.
    if (auto moved = FailureOf(mover_.MoveIntoSlot(save.file, slot, occupied ? &leaving : nullptr)); !moved)
        return moved;
    SlotHistory(places_.HistoryFolder(slot)).Prune({});
    return SetTexts(slot, save.name, save.comment);
}

Result<void> ProgramFolderSlots::KeepBeside(int slot, const Incoming& save)
{
    const SlotHistory history(places_.HistoryFolder(slot));
    // The incoming save goes into the history only; the slot's own save and texts stay.
    if (auto kept = history.Keep(save.file, {LeaveReason::SyncConflict, save.name, save.comment, save.machine, true});
        !kept)
        return kept.error();
    history.Prune({});
    return platform::Done();
}

Result<void> ProgramFolderSlots::Empty(int slot, const std::string& machine)
{
    if (auto removed = FailureOf(mover_.RemoveSlotSave(slot, Leaving(slot, LeaveReason::Deleted, machine))); !removed)
        return removed;
    SlotHistory(places_.HistoryFolder(slot)).Prune({});
    // Otherwise the next save put here could show the removed one's name and comment.
    return SetTexts(slot, {}, {});
}

Result<void> ProgramFolderSlots::SetTexts(int slot, const std::string& name, const std::string& comment)
{
    return settings_.WriteStrings({{SlotSection(slot), "Name", name}, {SlotSection(slot), "Comment", comment}});
}
