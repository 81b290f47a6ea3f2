/*
 * Runs one sync from the command line and turns its outcome into an exit status. The instance lock
 * is taken before the keeper opens the slots and is held until the function returns. The keeper is
 * stopped before the outcome is judged, so a sync that failed or had no place goes through the
 * same ending.
 */
#include "core/SyncAlone.h"

#include "core/DataPlace.h"
#include "core/Messages.h"
#include "core/SlotKeeper.h"
#include "core/UserInterface.h"
#include "platform/InstanceLock.h"

int SyncAlone(const std::string& executablePath, UserInterface& ui, WorkObserver& work, std::ostream& out)
{
    // A running copy owns the slots; a sync of its own would change them under it.
    platform::InstanceLock lock(DataPlaceFor(executablePath).folder);
    // Only a lock that another copy holds ends the sync here; with any other state of the lock it
    // goes on.
    if (lock.Take() == platform::InstanceLock::State::TakenByAnother) {
        ui.ShowError(messages::SyncWhileRunning);
        return 1;
    }
    SlotKeeper keeper(ui, work);
    keeper.OpenWithoutGame(executablePath);
    const SyncOutcome outcome = keeper.Sync().Run(SyncOccasion::Asked);
    for (const SlotChange& change : outcome.report.changes)
        out << ChangeText(change) << '\n';
    if (const auto stored = keeper.StopUnseen(); !stored)
        ui.ShowError(keeper.Texts().FailureText(keeper.Settings(), stored.error()));
    switch (outcome.what) {
    case SyncOutcome::What::NoPlace:
        ui.ShowError(messages::NoSyncPlace);
        return 1;
    case SyncOutcome::What::NotNow:
    case SyncOutcome::What::Failed:
        return 1;
    case SyncOutcome::What::Synced:
        break;
    }
    return outcome.report.keptBeside ? 2 : 0;
}
