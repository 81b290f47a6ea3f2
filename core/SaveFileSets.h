#pragma once

#include <string>

#include "core/CommandOutcome.h"
#include "core/RunState.h"
#include "platform/Error.h"
#include "platform/Result.h"

class SaveMover;
class SyncRun;
class TextStore;
class UserInterface;
class WorkObserver;
struct SetCopy;
struct SetDamage;

// A new folder for a save-file set, as the export chooser makes it.
struct NewFolder {
    enum class Outcome { Made, ExistedAlready, Failed };
    Outcome outcome = Outcome::Failed;
    std::string path;       // the folder asked for
    platform::Error error;  // why it could not be made
};

// Save-file sets: the eight slots with their names and comments, written into a folder of
// the user's choice (export) and taken back from one (import, after which the slots it
// changed are synced), a slot a step of the progress window.
class SaveFileSets {
public:
    SaveFileSets(RunState& run, SaveMover& mover, TextStore& texts, SyncRun& sync, UserInterface& ui,
                 WorkObserver& work)
        : run_(run), mover_(mover), texts_(texts), sync_(sync), ui_(ui), work_(work)
    {
    }

    // From the moment the chooser has closed with a folder.
    CommandOutcome Export(const std::string& chosenFolder);
    CommandOutcome Import(const std::string& chosenFolder);

    // A folder that holds a save-file set, other than the program's own, can be imported.
    [[nodiscard]] bool IsSetFolder(const std::string& dir) const;
    // Any folder but the program's own can take a set.
    [[nodiscard]] bool CanExportTo(const std::string& dir) const;
    // With the computer node chosen (no parent) the folder goes into the root.
    [[nodiscard]] NewFolder MakeSetFolder(const std::string& parent, const std::string& name) const;

private:
    // What an import did, and how many slots, from the first, it changed.
    struct SetImport {
        CommandOutcome outcome;
        int changedSlots = 0;
    };
    SetImport ImportSet(const std::string& chosenFolder);
    // False, with the damage shown, when the set cannot be copied as it stands.
    [[nodiscard]] bool SetIsSound(const std::string& from, const std::string& to, const char* failure);
    void ShowSetDamage(const char* failure, const SetDamage& damage);
    void ShowSetCopyFailure(const char* failure, const SetCopy& copy);
    void BeginSetWork();
    void EndSetWork();
    void ShowPartlyImportedSlots(const std::string& setDir, int mirrored);
    // The program's own settings, carried over into a settings file that took the place of
    // its own.
    void KeepOwnSettings(const std::vector<SettingsFile::Entry>& own);

    RunState& run_;
    SaveMover& mover_;
    TextStore& texts_;
    SyncRun& sync_;
    UserInterface& ui_;
    WorkObserver& work_;
};
