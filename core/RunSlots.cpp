/*
 * Lets a sync read and change the program's slots. Read reports a slot's state, hash and texts,
 * while the other calls take in a save, keep one in the history, empty a slot or set its texts.
 * Take and Empty first move files through the mover and then end in Changed, which renews the
 * table entry, tells the window and stores the texts. A failed move returns before that, so the
 * table entry is not renewed.
 */
#include "core/RunSlots.h"

#include "core/SaveMover.h"
#include "core/SettingsFile.h"
#include "core/SlotOnDisk.h"
#include "core/TextStore.h"
#include "core/UserInterface.h"
#include "core/sync/SyncRecord.h"
#include "platform/ContentHash.h"

using platform::Result;

namespace {

LeavingSave LeavingFor(const Slot& slot, LeaveReason reason, const std::string& machine)
{
    LeavingSave leaving = LeavingFrom(slot, reason);
    leaving.machine = machine;
    return leaving;
}

}  // namespace

// A save is hashed once for as long as its stamp and size stay: the game's own writes and
// every copy the program makes change the stamp.
Result<std::string> RunSlots::HashOf(const std::string& file, const platform::FileStamp& stamp, std::uint64_t size)
{
    if (const auto known = hashes_.find(file);
        known != hashes_.end() && known->second.stamp == stamp && known->second.size == size)
        return known->second.hash;
    auto hash = platform::Sha256OfFile(file, MaxSaveBytes);
    if (!hash)
        return hash.error();
    // The stamp was read before the hashing, so a write in between is filed under the old stamp,
    // and the next call hashes again. A failed hash is not remembered.
    hashes_[file] = {stamp, size, *hash};
    return hash;
}

// A slot that the table calls occupied but whose file has gone is an error, not a free slot, so a
// vanished save is not reported as a deletion.
Result<SyncedSlots::Slot> RunSlots::Read(int n)
{
    Slot slot;
    if (DamagedNow(run_.table, run_.places, n)) {
        slot.state = Slot::State::Damaged;
        return slot;
    }
    const OccupiedSlot* occupied = run_.table[n].Occupied();
    if (!occupied)
        return slot;
    const std::string& file = occupied->save.file;
    const auto stamp = platform::LastWriteStamp(file);
    const auto size = platform::FileSize(file);
    if (!stamp || !size || !platform::FileExists(file))
        return platform::FoundError(platform::Action::Read, file, platform::ErrorCode::NotFound);
    // A save larger than the sync takes is left out by its size alone.
    if (*size <= MaxSaveBytes) {
        auto hash = HashOf(file, *stamp, *size);
        if (!hash)
            return hash.error();
        slot.hash = std::move(*hash);
    }
    slot.state = Slot::State::Occupied;
    slot.saveFile = file;
    slot.size = *size;
    slot.lastWrite = *stamp;
    slot.name = StoredBytes(occupied->name);
    slot.comment = StoredBytes(occupied->comment);
    return slot;
}

Result<void> RunSlots::Changed(int n, StoredText name, StoredText comment)
{
    run_.KeepHistoryWithinLimits(n);
    run_.table[n] = SlotHolding(run_.places, n, std::move(name), std::move(comment));
    // A copied save that has left the slot is not pasted with the texts of another.
    if (run_.clipboard && run_.clipboard->slot == n)
        run_.clipboard.reset();
    ui_.SlotsChanged();
    return texts_.StoreChangesUnseen();
}

Result<void> RunSlots::Take(int n, const Incoming& save)
{
    if (auto made = platform::CreateFolders(run_.places.SlotFolder(n)); !made)
        return made;
    // Made before the move, while the table still describes the old save; Changed replaces that
    // entry.
    const LeavingSave leaving = LeavingFor(run_.table[n], LeaveReason::Synced, save.machine);
    // Without an old save on disk nothing leaves the slot, and the mover gets a null pointer.
    const bool replaces = run_.table[n].Occupied() && platform::FileExists(run_.places.SlotFile(n));
    if (auto moved = FailureOf(mover_.MoveIntoSlot(save.file, n, replaces ? &leaving : nullptr)); !moved)
        return moved;
    return Changed(n, TextFromStoredBytes(save.name), TextFromStoredBytes(save.comment));
}

// The slot itself and its texts stay as they are; only the history grows, and is then cut back to
// its limits.
Result<void> RunSlots::KeepBeside(int n, const Incoming& save)
{
    LeavingSave leaving{LeaveReason::SyncConflict, save.name, save.comment, save.machine, true};
    if (auto kept = run_.HistoryOf(n).Keep(save.file, leaving); !kept)
        return kept.error();
    run_.KeepHistoryWithinLimits(n);
    return platform::Done();
}

Result<void> RunSlots::Empty(int n, const std::string& machine)
{
    // A copy of this very save in the game folder would come back as the latest save.
    const bool gameHoldsIt = GameFolderHoldsSlotSave(run_.places, n);
    // The comparison above has to come first, as after this removal the slot has no save left to
    // compare with.
    if (auto removed = FailureOf(mover_.RemoveSlotSave(n, LeavingFor(run_.table[n], LeaveReason::Deleted, machine)));
        !removed)
        return removed;
    if (gameHoldsIt)
        platform::IgnoreFailure(platform::RemoveFile(run_.places.GameSaveFile()), "rescued at the next start");
    return Changed(n, {}, {});
}

// Touches no save: a slot that is not occupied has no texts to set and answers NotFound.
Result<void> RunSlots::SetTexts(int n, const std::string& name, const std::string& comment)
{
    OccupiedSlot* occupied = run_.table[n].Occupied();
    if (!occupied)
        return platform::FoundError(platform::Action::Write, run_.places.SlotFile(n), platform::ErrorCode::NotFound);
    occupied->name = TextFromStoredBytes(name);
    occupied->comment = TextFromStoredBytes(comment);
    ui_.SlotsChanged();
    return texts_.StoreChangesUnseen();
}
