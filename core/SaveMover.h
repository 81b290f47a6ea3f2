#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Places.h"
#include "core/SlotHistory.h"
#include "core/SlotTable.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Result.h"

class UserInterface;
class WorkObserver;

// What became of a save that was to be replaced, put aside or copied, when nothing failed.
enum class Moved {
    Done,
    KeptByUser,  // the user kept a save that the trash would not take; nothing is reported
};
using MoveResult = platform::Result<Moved>;

// Whether the save was moved as asked: no failure, and not kept by the user.
[[nodiscard]] inline bool MovedAsAsked(const MoveResult& result)
{
    return result && *result == Moved::Done;
}

// The move's failure, where only a failure counts: a save the user kept is none.
[[nodiscard]] inline platform::Result<void> FailureOf(const MoveResult& result)
{
    if (!result)
        return result.error();
    return platform::Done();
}

// The slot's save, about to leave it for the reason, with the slot's name and comment as the
// settings file stores them.
[[nodiscard]] LeavingSave LeavingFrom(const Slot& slot, LeaveReason reason);

// Whether a save that the trash cannot take may be removed for good without asking.
enum class RemovalOutsideTheTrash { AskFirst, Agreed };

// Why a set cannot be copied as it stands; slot 0 for the whole set.
struct SetDamage {
    int slot = 0;
    platform::Error error;
};

// How far the copy of a set's slots came: the slots from the first on that hold the other
// side's save now (SlotCount unless one failed or was declined), and the slot that stopped
// the copy (0 for none).
struct SetCopy {
    int mirrored = 0;
    int stoppedAt = 0;
    MoveResult last = Moved::Done;
};

// Moves saves without ever losing one: a slot's save that a command replaces or removes
// stays in that slot's history, any other save (a set's) goes to the trash, from where the
// user can take it back; and it leaves only once whatever takes its place is whole on disk.
class SaveMover {
public:
    SaveMover(const Places& places, UserInterface& ui, WorkObserver& work)
        : places_(places), ui_(ui), work_(work)
    {
    }

    // Puts the save into the trash. When the trash cannot take it the user is asked (unless
    // agreed before) whether it goes for good.
    [[nodiscard]] MoveResult PutAside(const std::string& save,
                                      RemovalOutsideTheTrash removal = RemovalOutsideTheTrash::AskFirst);
    // Copies source over slot's save; the old save becomes the newest version of the slot's
    // history once the copy is whole beside it.
    [[nodiscard]] MoveResult ReplaceSlotSave(const std::string& source, int slot, const LeavingSave& leaving);
    // Moves source over slot's save where it can (one file system: no copy), else copies it
    // and removes source once the copy is whole. With `leaving` the old save first becomes
    // the newest version of the slot's history; on a failure source stays where it was.
    [[nodiscard]] MoveResult MoveIntoSlot(const std::string& source, int slot, const LeavingSave* leaving);
    // Removes slot's save, which becomes the newest version of the slot's history.
    [[nodiscard]] MoveResult RemoveSlotSave(int slot, const LeavingSave& leaving);

    // A set is checked whole before anything changes: every slot of both sides is empty or
    // sound, no slot folder of the set leads into the program's own folders, and the disk
    // written to has room for what the copies add.
    [[nodiscard]] std::optional<SetDamage> CheckSet(const std::string& from, const std::string& to) const;
    // Asks once, before a set is copied, whether saves under `to` that the trash cannot take
    // may go for good; none when the user said no.
    [[nodiscard]] std::optional<RemovalOutsideTheTrash> AgreeToRemovalsOutsideTheTrash(const std::string& to);
    // Makes the eight slots under `to` hold what those under `from` hold, through the batch:
    // every slot's copy written (one slot a step of the progress), then all flushed, then
    // slot by slot the old save put away and the copy renamed over it. Flushing the folders
    // is the batch's, once the caller is done with it. With `leaving` (a set coming into the
    // program's own slots, its texts slot by slot from slot 1) the saves replaced or removed
    // go into their slots' histories, else into the trash.
    [[nodiscard]] SetCopy MirrorSlots(const std::string& from, const std::string& to, platform::CopyBatch& batch,
                                      RemovalOutsideTheTrash removal,
                                      const std::vector<LeavingSave>* leaving = nullptr);

private:
    // Writes the copy of the slot under `from` beside the slot's save under `to`; none when
    // the slot under `from` is empty.
    [[nodiscard]] platform::Result<std::optional<platform::CopyBatch::Copy>>
    WriteSlotCopy(const std::string& from, const std::string& to, int slot, platform::CopyBatch& batch);
    // Puts the target aside and renames the copy, when there is one, over it.
    [[nodiscard]] MoveResult PlaceCopy(platform::CopyBatch& batch, std::optional<platform::CopyBatch::Copy> copy,
                                       const std::string& target, RemovalOutsideTheTrash removal);
    // The same for a slot's save, which goes into the slot's history instead.
    [[nodiscard]] MoveResult PlaceSlotCopy(platform::CopyBatch& batch, std::optional<platform::CopyBatch::Copy> copy,
                                           int slot, const LeavingSave& leaving);
    [[nodiscard]] SlotHistory HistoryOf(int slot) const { return SlotHistory(places_.HistoryFolder(slot)); }

    const Places& places_;
    UserInterface& ui_;
    WorkObserver& work_;
};
