#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Places.h"
#include "core/SettingsFile.h"
#include "core/SlotTable.h"
#include "platform/Error.h"
#include "platform/Locale.h"

namespace platform {
class FolderFlushes;
}

class UserInterface;

// The program's state for a whole run, owned by the main window: where things are, the
// settings file, the slot table, the Export command state and the slot clipboard, with
// the operations on them. Every operation runs to its end on the caller's thread; the
// windows stay alive through UserInterface while it waits.
class SlotKeeper {
public:
    explicit SlotKeeper(UserInterface& ui);

    // A new folder for a save-file set, as the export chooser makes it.
    struct NewFolder {
        enum class Outcome { Made, ExistedAlready, Failed };
        Outcome outcome = Outcome::Failed;
        std::string path;      // the folder asked for
        platform::Error error;  // why it could not be made
    };

    // The main window's creation: fixes the time format, finds the game and the program's
    // folders, opens the settings file, makes the eight slot folders, loads the table and
    // rescues an unstored game save. False when the game cannot be found any more.
    bool FormCreate(const std::string& executablePath);
    // The main window's end: stores names and comments, closes the settings file.
    void FormDestroy();

    void ReadIniFile();
    bool WriteIniFile(std::string* error);

    // Stores a game save that no slot holds into the first free slot other than LaunchSlot
    // (-1 at start-up). False when the caller must not go on.
    bool SaveLastFile(int LaunchSlot);

    // The launch cycle for a row: the save goes to the game, the game runs, its save comes back.
    void Launch(int row);

    void DeleteSlot(int row);
    void CopySlot(int row);
    void PasteSlot(int row);

    // Save-file sets, from the moment the chooser has closed with a folder.
    void ExportSet(const std::string& chosenFolder);
    void ImportSet(const std::string& chosenFolder);

    // While the game runs or a set is copied, operations that move saves or use the
    // settings file do nothing.
    bool Busy() const { return busy_; }

    // A slot holds a save when its row shows a save time.
    bool Occupied(int row) const;
    // The user's edits of an occupied slot's name and comment. A text that cannot be stored
    // is refused, and the row keeps what it had.
    TextRefusal SetName(int row, const std::string& text);
    TextRefusal SetComment(int row, const std::string& text);

    // A folder that holds a save-file set, other than the program's own, can be imported.
    bool IsSetFolder(const std::string& dir) const;
    // Any folder but the program's own can take a set.
    bool CanExportTo(const std::string& dir) const;
    NewFolder MakeSetFolder(const std::string& parent, const std::string& name) const;

    const Places& Where() const { return places_; }
    const SlotTable& Table() const { return table_; }
    bool ExportEnabled() const { return exportEnabled_; }
    const SlotClipboard& Clipboard() const { return clipboard_; }
    const SettingsFile& Settings() const { return settings_; }

    std::string SaveTimeText(const std::string& path) const;

private:
    // Marks the keeper busy for the life of the scope.
    class BusyScope {
    public:
        explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
        ~BusyScope() { busy_ = false; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        bool& busy_;
    };

    bool WriteIniFile(const SettingsFile& file, std::string* error) const;
    bool SlotDamaged(int slot) const;
    // Why a set cannot be copied from `from` to `to` as it stands; slot 0 for the whole set.
    struct SetDamage {
        int slot;
        platform::Error error;
    };
    std::optional<SetDamage> CheckSet(const std::string& from, const std::string& to) const;
    void ShowSetDamage(const char* failure, const SetDamage& damage);
    // The slot whose folder is the game's folder; 0 for none.
    int SlotThatIsTheGameFolder() const;
    // Reads a slot's name and comment from a settings file into its row.
    void ReadTexts(const SettingsFile& file, int slot);
    // The names and comments as a store writes them, slot by slot.
    std::vector<SettingsFile::Entry> StoredTexts() const;
    void LaunchGame();
    // False when the game folder's save could not be brought back and stays there.
    bool BringSaveBack(int row);
    // A launch record left by a run that ended while the game ran: its save goes to its slot.
    void FinishInterruptedLaunch();
    // A save that the user's command removes or replaces goes to the trash first; when the
    // trash cannot take it, the user is asked whether it goes for good. False when it stays
    // (declined_ tells whether the user said so, or *error why it could not be removed).
    bool PutAside(const std::string& file, platform::Error* error);
    bool AgreeToRemovalsOutsideTheTrash(const std::string& to);
    // CopyFileReplacing that puts the old target aside once the copy is whole on disk.
    bool ReplaceSave(const std::string& source, const std::string& target, platform::Error* error,
                     platform::FolderFlushes* batch = nullptr);
    void BeginSetWork();
    void EndSetWork();
    bool MirrorSlot(const std::string& from, const std::string& to, int slot, platform::FolderFlushes& flushes,
                    platform::Error& error);
    int MirrorSlots(const std::string& from, const std::string& to, const char* failure,
                    platform::FolderFlushes& flushes);
    void ShowPartlyImportedSlots(const std::string& setDir, int mirrored);

    UserInterface& ui_;
    Places places_;
    platform::ShortTimeFormat timeFormat_;
    SettingsFile settings_;
    SlotTable table_;
    bool exportEnabled_ = false;
    SlotClipboard clipboard_;
    bool busy_ = false;
    // The user kept a save that the trash would not take: the command stops without a failure.
    bool declined_ = false;
    // For the set being copied, the user agreed that saves the trash cannot take are removed.
    bool removalAgreed_ = false;
    // A settings file that was not read whole is stored into at the end only when the
    // user changed names or comments since loading.
    bool settingsReadWhole_ = true;
    std::vector<SettingsFile::Entry> loadedTexts_;
};
