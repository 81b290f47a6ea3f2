#pragma once

#include <string>
#include <vector>

#include "core/HistoryCommands.h"
#include "core/LaunchCycle.h"
#include "core/RunState.h"
#include "core/SaveFileSets.h"
#include "core/SaveMover.h"
#include "core/SlotCommands.h"
#include "core/RunSlots.h"
#include "core/SlotRow.h"
#include "core/SyncRun.h"
#include "core/TextStore.h"

class UserInterface;
class WorkObserver;
struct DataPlace;

// The owner of a run: its state (where things are, the settings file, the slots, the slot
// clipboard, whether long work is under way) and the program's rules over it, each an object
// of its own that returns what it did. Everything runs to its end on the caller's thread;
// the windows stay alive through UserInterface and WorkObserver while it waits.
class SlotKeeper {
public:
    SlotKeeper(UserInterface& ui, WorkObserver& work);

    // The run's start: fixes the time format, finds the game and the program's folders,
    // opens the settings file, makes the eight slot folders, loads the slots, finishes a
    // launch that a crash cut short and rescues an unstored game save. The run cannot go on
    // when the game cannot be found any more or its folder is one of the program's; the
    // reason has been shown.
    enum class Started { Yes, GameNotInstalled, GameFolderClash };
    [[nodiscard]] Started Start(const std::string& executablePath);
    // Where the game need not be installed ("QUILPIK --sync"): the slots of the data folder
    // that the executable's path gives, loaded as Start loads them; nothing is rescued.
    void OpenWithoutGame(const std::string& executablePath);
    // The run's end: the last sync (SyncRun::EndOfRunLimit at most), then names and comments
    // stored, the settings file closed.
    void Stop();
    // The same where nothing can be shown any more: the failure is the caller's to report.
    [[nodiscard]] platform::Result<void> StopUnseen();

    // A launcher's command that starts the game in place of its executable (the program as
    // the launcher's wrapper): the launch cycle runs it.
    void SetLaunchCommand(std::vector<std::string> command) { run_.launchCommand = std::move(command); }
    [[nodiscard]] bool LaunchesACommand() const { return !run_.launchCommand.empty(); }

    // The user's edits of an occupied slot's name and comment. A text that cannot be stored
    // is refused, and the slot keeps what it had.
    TextRefusal SetName(int slot, const std::string& text);
    TextRefusal SetComment(int slot, const std::string& text);

    // Reads the slots' saves and the settings file's names and comments afresh.
    void Reload();

    Rescue& Rescues() { return rescue_; }
    LaunchCycle& Launches() { return launches_; }
    SlotCommands& Commands() { return commands_; }
    SaveFileSets& Sets() { return sets_; }
    const SaveFileSets& Sets() const { return sets_; }
    HistoryCommands& History() { return history_; }
    const HistoryCommands& History() const { return history_; }
    TextStore& Texts() { return texts_; }
    const TextStore& Texts() const { return texts_; }
    SyncRun& Sync() { return sync_; }
    const SyncRun& Sync() const { return sync_; }

    [[nodiscard]] bool Busy() const { return run_.busy; }
    [[nodiscard]] const Places& Where() const { return run_.places; }
    [[nodiscard]] const SlotTable& Slots() const { return run_.table; }
    // The slot as the grid shows it.
    [[nodiscard]] SlotRow Row(int slot) const { return RowOf(run_.table[slot], run_.timeFormat); }
    [[nodiscard]] const std::optional<CopiedSlot>& Clipboard() const { return run_.clipboard; }
    [[nodiscard]] const SettingsFile& Settings() const { return run_.settings; }
    [[nodiscard]] const platform::ShortTimeFormat& TimeFormat() const { return run_.timeFormat; }

private:
    // Changes the occupied slot's text; refused as CheckStorable says.
    TextRefusal SetText(int slot, const std::string& text, StoredText OccupiedSlot::*field);
    // The data folder's slots and settings file, as the run's.
    void LoadData(const DataPlace& data);

    UserInterface& ui_;
    WorkObserver& work_;
    RunState run_;
    SaveMover mover_{run_.places, ui_, work_};
    TextStore texts_{run_, ui_};
    RunSlots syncedSlots_{run_, mover_, texts_, ui_};
    SyncRun sync_{run_, syncedSlots_, ui_, work_};
    Rescue rescue_{run_, ui_};
    WayBack wayBack_{run_, mover_, ui_};
    LaunchCycle launches_{run_, rescue_, wayBack_, sync_, ui_, work_};
    SlotCommands commands_{run_, mover_, sync_, ui_};
    SaveFileSets sets_{run_, mover_, texts_, sync_, ui_, work_};
    HistoryCommands history_{run_, texts_, sync_, ui_};
};
