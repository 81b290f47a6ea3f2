#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/LaunchRecord.h"
#include "core/Places.h"
#include "core/SaveMover.h"
#include "core/SettingsFile.h"
#include "core/SlotHistory.h"
#include "core/SlotTable.h"
#include "platform/Error.h"
#include "platform/Locale.h"

namespace platform {
class ChildProcess;
}
class UserInterface;
class WorkObserver;

// The program's state for a whole run, owned with the windows: where things are, the
// settings file, the slot table, the Export command state and the slot clipboard, with
// the operations on them. Every operation runs to its end on the caller's thread; the
// windows stay alive through UserInterface and WorkObserver while it waits.
class SlotKeeper {
public:
    SlotKeeper(UserInterface& ui, WorkObserver& work);

    // A new folder for a save-file set, as the export chooser makes it.
    struct NewFolder {
        enum class Outcome { Made, ExistedAlready, Failed };
        Outcome outcome = Outcome::Failed;
        std::string path;      // the folder asked for
        platform::Error error;  // why it could not be made
    };

    // The run's start: fixes the time format, finds the game and the program's folders,
    // opens the settings file, makes the eight slot folders, loads the table and rescues an
    // unstored game save. False when the game cannot be found any more.
    [[nodiscard]] bool Start(const std::string& executablePath);
    // The run's end: stores names and comments, closes the settings file.
    void Stop();
    // Stores the names and comments that changed since the last load or store, at once: when
    // an edit ends, while typing goes on, when the run is cut short. A failure shows once
    // until a store succeeds again. Nothing is stored while a set is copied.
    void StoreTexts();
    // The same where nothing can be shown any more (the window system is gone): a failure
    // goes unreported.
    void StoreTextsUnseen();

    // Reads the slots' saves and the settings file's names and comments into the table.
    void LoadSlotTable();

    // Stores a game save that no slot holds into the first free slot other than launchSlot
    // (-1 at start-up). False when the caller must not go on.
    [[nodiscard]] bool RescueGameSave(int launchSlot);

    // The launch cycle for a row: the save goes to the game, the game runs, its save comes back.
    // True when it ran: the game (or the launcher's command) was started and has ended.
    bool Launch(int row);
    // A launcher's command that starts the game in place of its executable (the program as
    // the launcher's wrapper): the launch cycle runs it. Empty for none.
    void SetLaunchCommand(std::vector<std::string> command) { launchCommand_ = std::move(command); }
    [[nodiscard]] bool LaunchesACommand() const { return !launchCommand_.empty(); }

    void DeleteSlot(int row);
    void CopySlot(int row);
    void PasteSlot(int row);

    // The slot's history, newest first. A damaged slot has none to show.
    [[nodiscard]] std::vector<SlotVersion> History(int row) const;
    // Whether the row's history may be restored from now: not while the keeper is busy (the
    // game runs or a set is copied), nor into a damaged slot.
    [[nodiscard]] bool CanRestore(int row) const;
    // Asks, then makes the version the slot's save again with its name and comment; the
    // save it replaces becomes a version of its own. True when it was restored.
    bool RestoreVersion(int row, const std::string& id);
    // Protects the version from being removed to make room, or releases it. False, with the
    // failure shown, when the history's record could not be written.
    bool SetVersionKept(int row, const std::string& id, bool kept);

    // Save-file sets, from the moment the chooser has closed with a folder.
    void ExportSet(const std::string& chosenFolder);
    void ImportSet(const std::string& chosenFolder);

    // While the game runs or a set is copied, operations that move saves or use the
    // settings file do nothing. The windows learn of each change through WorkObserver.
    [[nodiscard]] bool Busy() const { return busy_; }

    // A slot holds a save when its row shows a save time.
    [[nodiscard]] bool Occupied(int row) const;
    // The user's edits of an occupied slot's name and comment. A text that cannot be stored
    // is refused, and the row keeps what it had.
    TextRefusal SetName(int row, const std::string& text);
    TextRefusal SetComment(int row, const std::string& text);

    // A folder that holds a save-file set, other than the program's own, can be imported.
    [[nodiscard]] bool IsSetFolder(const std::string& dir) const;
    // Any folder but the program's own can take a set.
    [[nodiscard]] bool CanExportTo(const std::string& dir) const;
    [[nodiscard]] NewFolder MakeSetFolder(const std::string& parent, const std::string& name) const;

    const Places& Where() const { return places_; }
    const SlotTable& Table() const { return table_; }
    [[nodiscard]] bool ExportEnabled() const { return exportEnabled_; }
    const SlotClipboard& Clipboard() const { return clipboard_; }
    const SettingsFile& Settings() const { return settings_; }

    [[nodiscard]] std::string SaveTimeText(const std::string& path) const;

private:
    // The keeper is busy, and the windows know it, for the life of the scope.
    class BusyScope {
    public:
        explicit BusyScope(SlotKeeper& keeper);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        SlotKeeper& keeper_;
    };

    // Stores the names and comments into the file; the failure when it could not.
    [[nodiscard]] std::optional<SettingsFile::WriteFailure> StoreTextsInto(const SettingsFile& file) const;
    // Stores into the open settings file what changed since it was loaded or last stored.
    [[nodiscard]] std::optional<SettingsFile::WriteFailure> StoreChangedTexts();
    void ShowStoreFailure(const SettingsFile::WriteFailure& failure);
    [[nodiscard]] bool SlotDamaged(int slot) const;
    [[nodiscard]] bool SetIsSound(const std::string& from, const std::string& to, const char* failure);
    void ShowSetDamage(const char* failure, const SetDamage& damage);
    void ShowSetCopyFailure(const char* failure, const SetCopy& copy);
    // Why the game's folder cannot be used: it is a slot folder or the folder of the slots.
    [[nodiscard]] std::optional<std::string> GameFolderClash() const;
    // The slot whose folder is the game's folder; 0 for none.
    [[nodiscard]] int SlotThatIsTheGameFolder() const;
    void LoadSlotTable(const SettingsFile::Contents& settings);
    // Reads a slot's name and comment from a settings file into its row.
    void ReadTexts(const SettingsFile::Contents& settings, int slot);
    // The names and comments as a store writes them, slot by slot.
    [[nodiscard]] std::vector<SettingsFile::Entry> StoredTexts() const;
    // True when the game (or the launcher's command) was started.
    bool LaunchGame();
    // Returns at the end of the game: the started process has ended and no window of the game
    // remains. True when the game's window was seen.
    bool AwaitEndOfGame(platform::ChildProcess& game);
    // False when the game folder's save could not be brought back and stays there. `placed`
    // is what the launch put in the game folder, when known.
    [[nodiscard]] bool BringSaveBack(int row, const std::optional<LaunchRecord>& placed);
    // A launch record left by a run that ended while the game ran: its save goes to its slot.
    void FinishInterruptedLaunch();
    // Shows a failed or declined command: a failure with its reason below the text, a save
    // the user chose to keep with nothing.
    void ShowMoveFailure(const std::string& failure, const MoveResult& result);
    void BeginSetWork();
    void EndSetWork();
    void ShowPartlyImportedSlots(const std::string& setDir, int mirrored);
    // The program's own settings, carried over into a settings file that took the place of its own.
    void KeepOwnSettings(const std::vector<SettingsFile::Entry>& own);
    [[nodiscard]] SlotHistory HistoryOf(int slot) const { return SlotHistory(places_.HistoryFolder(slot)); }
    // The slot's save, about to leave it for the reason, with the row's texts as stored.
    [[nodiscard]] LeavingSave Leaving(int slot, LeaveReason reason) const;
    void KeepHistoryWithinLimits(int slot) const { HistoryOf(slot).Prune(historyLimits_); }

    UserInterface& ui_;
    WorkObserver& work_;
    Places places_;
    SaveMover mover_{places_, ui_, work_};
    platform::ShortTimeFormat timeFormat_;
    SettingsFile settings_;
    SlotTable table_;
    bool exportEnabled_ = false;
    SlotClipboard clipboard_;
    bool busy_ = false;
    // A settings file that was not read whole is stored into only when the user changed
    // names or comments since it was loaded or last stored.
    bool settingsReadWhole_ = true;
    std::vector<SettingsFile::Entry> storedTexts_;  // as the file holds them
    bool storeFailureShown_ = false;
    HistoryLimits historyLimits_;
    std::vector<SettingsFile::Entry> ownSettings_;  // the program's own section, as the file holds it
    bool gameCrashed_ = false;  // how the last game launched ended
    std::vector<std::string> launchCommand_;
};
