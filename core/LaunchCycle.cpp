#include "core/LaunchCycle.h"

#include "core/Busy.h"
#include "core/ErrorReason.h"
#include "core/GameFolder.h"
#include "core/LaunchRecord.h"
#include "core/Messages.h"
#include "core/SlotOnDisk.h"
#include "core/Startup.h"
#include "core/SyncRun.h"
#include "core/UserInterface.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/TopLevelWindows.h"

bool LaunchCycle::MayLaunch(int slot)
{
    // A game started by hand since the program started would lose its progress, and the
    // slot its save, to the save put in place under it.
    if (platform::TopLevelWindowExists(GameWindowTitle)) {
        ui_.ShowError(messages::QuitGameFirst);
        return false;
    }
    // The way back would copy the save onto itself and then delete the only copy.
    if (const int clash = SlotThatIsTheGameFolder(run_.places)) {
        ui_.ShowError(messages::GameFolderIsASlot(clash));
        return false;
    }
    if (DamagedNow(run_.table, run_.places, slot)) {
        ui_.SlotsChanged();
        ui_.ShowError(messages::DamagedSlot(slot));
        return false;
    }
    // Without the game nothing may reach its folder: the save put in place would stay there.
    if (const std::string gameExe = run_.places.GameExe(); !platform::FileExists(gameExe)) {
        const auto missing = platform::FoundError(platform::Action::Start, gameExe, platform::ErrorCode::NotFound);
        ui_.ShowError(messages::WithReason(messages::GameDidNotStart, ErrorReason(missing)));
        return false;
    }
    // A launcher's command that cannot start would find the save put in place for nothing.
    if (const auto& command = run_.launchCommand; !command.empty()) {
        if (const auto found = platform::FindCommand(command[0]); !found) {
            ui_.ShowError(messages::WithReason(messages::CommandDidNotStart(command[0]), ErrorReason(found.error())));
            return false;
        }
    }
    return true;
}

LaunchOutcome LaunchCycle::Launch(int slot)
{
    if (!SlotTable::Holds(slot) || run_.busy)
        return {};
    const LaunchOutcome outcome = Play(slot);
    sync_.StoppedPlaying(outcome.save == SaveBack::IntoSlot);
    return outcome;
}

LaunchOutcome LaunchCycle::Play(int slot)
{
    BusyScope busy(run_, work_);
    if (!MayLaunch(slot) || !sync_.MayPlay(slot) || !rescue_.Run(slot).MayGoOn())
        return {};

    // From here on every save the game folder held is also in a slot.
    const std::string gameSave = run_.places.GameSaveFile();
    const std::string slotSave = run_.places.SlotFile(slot);
    if (platform::FileExists(slotSave)) {
        if (const auto copied = platform::CopyFileReplacing(slotSave, gameSave); !copied) {
            ui_.ShowError(messages::WithReason(messages::PutInPlaceFailed(slot), ErrorReason(copied.error())));
            return {};
        }
    } else if (const auto removed = platform::RemoveFile(gameSave); !removed) {
        ui_.ShowError(messages::WithReason(messages::ClearGameSaveFailed, ErrorReason(removed.error())));
        return {};
    }

    // Should this run end before the game does, the next start-up knows where its save
    // belongs.
    const std::string record = run_.places.LaunchRecordFile();
    const auto placed = DescribeGameSave(slot, gameSave);
    if (placed)
        platform::IgnoreFailure(WriteLaunchRecord(record, *placed), "the launch goes on as it always did");

    sync_.Playing(slot);
    LaunchOutcome outcome;
    outcome.game = game_.Play(slot);
    outcome.save = wayBack_.Run(slot, placed, outcome.game == GameEnd::Crashed);
    // A save left in the game folder keeps its record: the next start-up offers it to the
    // slot. A record that stays behind is dealt with silently at the next start: the save it
    // describes is in its slot.
    if (outcome.save != SaveBack::LeftInGameFolder)
        platform::IgnoreFailure(platform::RemoveFile(record), "dealt with at the next start");
    return outcome;
}
