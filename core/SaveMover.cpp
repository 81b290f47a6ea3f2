#include "core/SaveMover.h"

#include "core/Messages.h"
#include "core/SettingsFile.h"
#include "core/UserInterface.h"
#include "core/WorkObserver.h"
#include "platform/Files.h"
#include "platform/Trash.h"

using platform::Action;
using platform::EntryKind;
using platform::ErrorCode;

static constexpr int SlotPause = 100;  // between the slots of a set, so the bar is seen moving

LeavingSave LeavingFrom(const Slot& slot, LeaveReason reason)
{
    const OccupiedSlot* occupied = slot.Occupied();
    if (!occupied)
        return {reason, {}, {}};
    return {reason, StoredBytes(occupied->name), StoredBytes(occupied->comment)};
}

// From the trash the user can take back a save lost to a wrong Delete, paste or import.
MoveResult SaveMover::PutAside(const std::string& save, RemovalOutsideTheTrash removal)
{
    // A folder never goes to the trash in a save's place: the removal refuses it with its reason.
    if (!platform::FolderExists(save)) {
        if (!platform::FileExists(save) || platform::MoveToTrash(save))
            return Moved::Done;
        if (removal == RemovalOutsideTheTrash::AskFirst &&
            !ui_.ConfirmDefaultNo(save + "\n\n" + messages::TrashRefused))
            return Moved::KeptByUser;
    }
    if (auto removed = platform::RemoveFile(save); !removed)
        return removed.error();
    return Moved::Done;
}

MoveResult SaveMover::ReplaceSlotSave(const std::string& source, int slot, const LeavingSave& leaving)
{
    platform::CopyBatch batch;
    const auto copy = batch.Write(source, places_.SlotFile(slot));
    if (!copy)
        return copy.error();
    if (auto flushed = batch.Flush(*copy); !flushed)
        return flushed.error();
    return PlaceSlotCopy(batch, *copy, slot, leaving);
}

// The old save leaves only once its replacement is whole on disk beside it: a stop in
// between leaves the old save in its place or in the trash, and the new one in its
// temporary file.
MoveResult SaveMover::PlaceCopy(platform::CopyBatch& batch, std::optional<platform::CopyBatch::Copy> copy,
                                const std::string& target, RemovalOutsideTheTrash removal)
{
    const MoveResult putAside = PutAside(target, removal);
    if (!copy || !MovedAsAsked(putAside))
        return putAside;
    if (auto renamed = batch.RenameIntoPlace(*copy); !renamed)
        return renamed.error();
    return Moved::Done;
}

// The old save gets its second name in the history only once the copy is whole beside it,
// and loses it again when the copy cannot take its place.
MoveResult SaveMover::PlaceSlotCopy(platform::CopyBatch& batch, std::optional<platform::CopyBatch::Copy> copy,
                                    int slot, const LeavingSave& leaving)
{
    if (!copy)
        return RemoveSlotSave(slot, leaving);
    const std::string target = places_.SlotFile(slot);
    const SlotHistory history = HistoryOf(slot);
    SlotHistory::Kept kept;
    if (platform::FileExists(target)) {
        auto keeping = history.Keep(target, leaving);
        if (!keeping)
            return keeping.error();
        kept = std::move(*keeping);
    }
    if (auto renamed = batch.RenameIntoPlace(*copy); !renamed) {
        history.Unkeep(kept);
        return renamed.error();
    }
    return Moved::Done;
}

MoveResult SaveMover::MoveIntoSlot(const std::string& source, int slot, const LeavingSave* leaving)
{
    const std::string target = places_.SlotFile(slot);
    const SlotHistory history = HistoryOf(slot);
    SlotHistory::Kept kept;
    if (leaving) {
        auto keeping = history.Keep(target, *leaving);
        if (!keeping)
            return keeping.error();
        kept = std::move(*keeping);
    }
    if (platform::MoveFileReplacing(source, target))
        return Moved::Done;
    if (const auto copied = platform::CopyFileReplacing(source, target); !copied) {
        history.Unkeep(kept);
        return copied.error();
    }
    platform::IgnoreFailure(platform::RemoveFile(source), "a copy left behind holds the same bytes as the slot");
    return Moved::Done;
}

MoveResult SaveMover::RemoveSlotSave(int slot, const LeavingSave& leaving)
{
    const std::string save = places_.SlotFile(slot);
    // A folder is never taken for a save: the removal refuses it with its reason.
    if (platform::FolderExists(save)) {
        if (auto removed = platform::RemoveFile(save); !removed)
            return removed.error();
        return Moved::Done;
    }
    if (!platform::FileExists(save))
        return Moved::Done;
    const SlotHistory history = HistoryOf(slot);
    auto kept = history.Keep(save, leaving);
    if (!kept)
        return kept.error();
    if (auto removed = platform::RemoveFile(save); !removed) {
        history.Unkeep(*kept);
        return removed.error();
    }
    return Moved::Done;
}

// Before a set is copied: where a save that the copy replaces cannot go to the trash, the
// user is asked once, before anything changes, instead of halfway through the set.
std::optional<RemovalOutsideTheTrash> SaveMover::AgreeToRemovalsOutsideTheTrash(const std::string& to)
{
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const std::string target = SlotFileIn(to, slot);
        if (!platform::FileExists(target) || platform::TrashCanTake(target))
            continue;
        if (!ui_.ConfirmDefaultNo(target + "\n\n" + messages::TrashRefused))
            return std::nullopt;
        return RemovalOutsideTheTrash::Agreed;
    }
    return RemovalOutsideTheTrash::AskFirst;
}

// A file where a slot folder belongs or a folder where a save belongs is damage, not an
// empty slot: taken for one, it would cost the other side its save.
platform::Result<std::optional<platform::CopyBatch::Copy>>
SaveMover::WriteSlotCopy(const std::string& from, const std::string& to, int slot, platform::CopyBatch& batch)
{
    const std::string sourceFolder = SlotFolderIn(from, slot);
    const std::string targetFolder = SlotFolderIn(to, slot);
    const std::string source = SlotFileIn(from, slot);
    const std::string target = SlotFileIn(to, slot);
    if (platform::FileExists(sourceFolder))
        return platform::FoundError(Action::Open, sourceFolder, ErrorCode::NotAFolder);
    if (auto made = platform::CreateFolders(targetFolder); !made)
        return made.error();
    // What a copy into this folder that was killed left behind.
    platform::RemoveLeftoverTemporaries(targetFolder);
    if (platform::FolderExists(source))
        return platform::FoundError(Action::Read, source, ErrorCode::IsFolder);
    if (platform::FolderExists(target))
        return platform::FoundError(Action::Replace, target, ErrorCode::IsFolder);
    if (!platform::FileExists(source))
        return std::optional<platform::CopyBatch::Copy>();
    auto copy = batch.Write(source, target);
    if (!copy)
        return copy.error();
    return std::optional<platform::CopyBatch::Copy>(*copy);
}

// Every copy is written and on disk before the first old save leaves: a failure up to then
// changes no slot, and the stretch in which the slots are part old, part new is only that
// of the renames. Each slot's old save is put away just before its own copy takes its
// place, so that a stop at any moment loses none.
SetCopy SaveMover::MirrorSlots(const std::string& from, const std::string& to, platform::CopyBatch& batch,
                               RemovalOutsideTheTrash removal, const std::vector<LeavingSave>* leaving)
{
    std::vector<std::optional<platform::CopyBatch::Copy>> copies;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        work_.DispatchPendingMessages();
        auto copy = WriteSlotCopy(from, to, slot, batch);
        if (!copy)
            return {0, slot, copy.error()};
        copies.push_back(*copy);
        work_.SetProgress(slot);
        work_.Pause(SlotPause);
    }
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (const auto copy = copies[static_cast<std::size_t>(slot - 1)]) {
            if (auto flushed = batch.Flush(*copy); !flushed)
                return {0, slot, flushed.error()};
        }
    }
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const auto index = static_cast<std::size_t>(slot - 1);
        MoveResult placed = leaving ? PlaceSlotCopy(batch, copies[index], slot, leaving->at(index))
                                    : PlaceCopy(batch, copies[index], SlotFileIn(to, slot), removal);
        if (!MovedAsAsked(placed))
            return {slot - 1, slot, std::move(placed)};
    }
    return {SlotCount, 0, Moved::Done};
}

namespace {

// What stands where a slot folder belongs: nothing, or a real folder.
std::optional<platform::Error> FolderDamage(const std::string& folder)
{
    switch (platform::KindOf(folder)) {
    case EntryKind::Missing:
    case EntryKind::Folder:
        return std::nullopt;
    case EntryKind::Link:
        return platform::FoundError(Action::Open, folder, ErrorCode::IsLink);
    default:
        return platform::FoundError(Action::Open, folder, ErrorCode::NotAFolder);
    }
}

// What stands where a save belongs: nothing, a regular file or a link to one; on the side
// that is written to, also any other link, which the copy replaces.
std::optional<platform::Error> SaveDamage(const std::string& save, bool writtenTo)
{
    switch (platform::KindOf(save)) {
    case EntryKind::Missing:
    case EntryKind::File:
        return std::nullopt;
    case EntryKind::Folder:
        return platform::FoundError(writtenTo ? Action::Replace : Action::Read, save, ErrorCode::IsFolder);
    case EntryKind::Link:
        // A link is replaced, never written through; it is read through when it leads to a
        // regular file.
        if (writtenTo || platform::FileExists(save))
            return std::nullopt;
        return platform::FoundError(Action::Read, save, ErrorCode::IsLink);
    case EntryKind::Other:
        return platform::FoundError(Action::Read, save, ErrorCode::NotAFile);
    }
    return std::nullopt;
}

}  // namespace

// Damage found halfway would leave the set or the program half old, half new.
std::optional<SetDamage> SaveMover::CheckSet(const std::string& from, const std::string& to) const
{
    const std::string& set = from == places_.dataFolder ? to : from;
    std::uint64_t added = 0;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        for (const std::string& side : {from, to}) {
            const std::string folder = SlotFolderIn(side, slot);
            auto damage = FolderDamage(folder);
            if (!damage)
                damage = SaveDamage(SlotFileIn(side, slot), side == to);
            if (damage)
                return SetDamage{slot, *damage};
        }
        const std::string setFolder = SlotFolderIn(set, slot);
        if (platform::SameEntry(setFolder, places_.dataFolder))
            return SetDamage{slot, platform::FoundError(Action::Open, setFolder, ErrorCode::SameFile)};
        for (int own = 1; own <= SlotCount; ++own) {
            if (platform::SameEntry(setFolder, places_.SlotFolder(own)))
                return SetDamage{slot, platform::FoundError(Action::Open, setFolder, ErrorCode::SameFile)};
        }
        // What the disk cannot tell is not counted: the copy itself then finds out.
        added += platform::CopyCost(SlotFileIn(from, slot), to).value_or(0);
    }
    // Every copy is whole beside its target before the first old save goes.
    const auto free = platform::FreeSpace(to);
    if (free && *free < added)
        return SetDamage{0, platform::FoundError(Action::Copy, WithoutSlash(to), ErrorCode::DiskFull)};
    return std::nullopt;
}
