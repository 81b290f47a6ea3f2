#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/Places.h"
#include "core/SlotKeeper.h"
#include "core/UserInterface.h"
#include "core/WorkObserver.h"
#include "platform/Files.h"

static constexpr int SettlePause = 200;  // before and after the work, so the window is seen

void SlotKeeper::ExportSet(const std::string& chosenFolder)
{
    if (busy_)
        return;
    work_.DispatchPendingMessages();
    const std::string setDir = WithSlash(chosenFolder);
    const std::string setSettings = setDir + SetSettingsName;
    if (!SetIsSound(places_.dataFolder, setDir, messages::ExportFailed))
        return;
    if (platform::FileExists(setSettings) &&
        !ui_.Confirm(WithoutSlash(setDir) + "\n\n" + messages::SetExistsOverwrite))
        return;

    if (const auto failure = StoreTextsInto(settings_)) {
        ShowStoreFailure(*failure);
        return;
    }
    const auto removal = mover_.AgreeToRemovalsOutsideTheTrash(setDir);
    if (!removal)
        return;
    BusyScope busy(*this);
    settings_.Close();
    BeginSetWork();
    platform::FolderFlushes flushes;
    const SetCopy copy = mover_.MirrorSlots(places_.dataFolder, setDir, flushes, *removal);
    ShowSetCopyFailure(messages::ExportFailed, copy);
    std::optional<SettingsFile::WriteFailure> storeFailure;
    if (copy.result.Succeeded()) {
        SettingsFile setFile;
        setFile.Open(setSettings);
        storeFailure = StoreTextsInto(setFile);
    }
    flushes.FlushAll();
    EndSetWork();

    if (!copy.result.Succeeded())
        return;
    if (storeFailure)
        ShowStoreFailure(*storeFailure);
    else
        ui_.ShowInformation(messages::Exported);
}

void SlotKeeper::ImportSet(const std::string& chosenFolder)
{
    if (busy_)
        return;
    work_.DispatchPendingMessages();
    const std::string setDir = WithSlash(chosenFolder);
    const std::string setSettings = setDir + SetSettingsName;
    if (!SetIsSound(setDir, places_.dataFolder, messages::ImportFailed))
        return;
    if (platform::KindOf(setSettings) != platform::EntryKind::File) {
        ShowSetDamage(messages::ImportFailed,
                      {0, platform::FoundError(platform::Action::Read, setSettings, platform::ErrorCode::NotAFile)});
        return;
    }
    if (exportEnabled_ && !ui_.Confirm(WithoutSlash(setDir) + "\n\n" + messages::ImportOverwrite))
        return;
    // Every save the set replaces or removes stays in its slot's history, so that the import
    // can be undone slot by slot.
    std::vector<LeavingSave> leaving;
    for (int slot = 1; slot <= SlotCount; ++slot)
        leaving.push_back(Leaving(slot, LeaveReason::Imported));
    const std::vector<SettingsFile::Entry> own = ownSettings_;

    BusyScope busy(*this);
    // Names and comments typed since the last store give way to the set's: counted as stored,
    // so that no store on the way carries them into the set's file once it is in place.
    storedTexts_ = StoredTexts();
    settings_.Close();
    BeginSetWork();
    platform::FolderFlushes flushes;
    const SetCopy copy =
        mover_.MirrorSlots(setDir, places_.dataFolder, flushes, RemovalOutsideTheTrash::AskFirst, &leaving);
    ShowSetCopyFailure(messages::ImportFailed, copy);
    bool imported = copy.result.Succeeded();
    // The settings go last, so a failed import keeps the program's names and comments.
    if (imported) {
        if (const auto copied = platform::CopyFileReplacing(setSettings, places_.dataFolder + SetSettingsName, &flushes);
            !copied) {
            ui_.ShowError(messages::WithReason(messages::ImportFailed, ErrorReason(copied.error())));
            imported = false;
        }
    }
    flushes.FlushAll();
    EndSetWork();
    for (int slot = 1; slot <= copy.mirrored; ++slot)
        KeepHistoryWithinLimits(slot);

    if (imported) {
        KeepOwnSettings(own);
        LoadSlotTable();
        ui_.SlotsChanged();
        ui_.ShowInformation(messages::Imported);
    } else {
        ShowPartlyImportedSlots(setDir, copy.mirrored);
    }
}

// The first `mirrored` slots hold the set's saves now and the others their own: each row
// follows its slot's file, the set's names and comments going with the set's saves. The
// clipboard's texts may belong to a save that is gone, so it is cleared as by a load.
void SlotKeeper::ShowPartlyImportedSlots(const std::string& setDir, int mirrored)
{
    SettingsFile setFile;
    setFile.Open(setDir + SetSettingsName);
    const SettingsFile::Contents setTexts = setFile.Read();
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const std::string file = places_.SlotFile(slot);
        SlotRow& row = table_[slot];
        if (!platform::FileExists(file))
            table_.MarkEmpty(slot);
        else if (slot <= mirrored) {
            row.saveTime = SaveTimeText(file);
            ReadTexts(setTexts, slot);
        } else if (!row.Occupied())
            row = SlotRow{{}, SaveTimeText(file), {}};
    }
    exportEnabled_ = table_.AnyOccupied();
    clipboard_.slot = 0;
    ui_.SlotsChanged();
}

// The set's settings file holds the set's names and comments; how much history the user
// keeps is the program's, not the set's.
void SlotKeeper::KeepOwnSettings(const std::vector<SettingsFile::Entry>& own)
{
    const SettingsFile::Contents now = settings_.Read();
    std::vector<SettingsFile::Entry> changed;
    for (const SettingsFile::Entry& entry : own) {
        if (now.Bytes(entry.section, entry.key) != entry.bytes)
            changed.push_back(entry);
    }
    if (changed.empty())
        return;
    if (const auto failure = settings_.WriteStrings(changed))
        ShowStoreFailure(*failure);
}

void SlotKeeper::BeginSetWork()
{
    work_.BeginWaitCursor();
    work_.SetProgress(0);
    work_.ShowProgress();
    work_.DispatchPendingMessages();
    work_.Pause(SettlePause);
}

// Runs after the work whether it succeeded or not.
void SlotKeeper::EndSetWork()
{
    settings_.Open(places_.dataFolder + SetSettingsName);
    work_.EndWaitCursor();
    work_.DispatchPendingMessages();
    work_.Pause(SettlePause);
    work_.HideProgress();
}

// False, with the damage shown, when the set cannot be copied as it stands.
bool SlotKeeper::SetIsSound(const std::string& from, const std::string& to, const char* failure)
{
    const auto damage = mover_.CheckSet(from, to);
    if (damage)
        ShowSetDamage(failure, *damage);
    return !damage;
}

void SlotKeeper::ShowSetDamage(const char* failure, const SetDamage& damage)
{
    const std::string reason = ErrorReason(damage.error);
    ui_.ShowError(messages::WithReason(failure, damage.slot ? messages::InSlot(damage.slot, reason) : reason));
}

// A slot that failed is named; a save the user chose to keep ends the copy without a word.
void SlotKeeper::ShowSetCopyFailure(const char* failure, const SetCopy& copy)
{
    if (copy.result.outcome == MoveResult::Outcome::Failed)
        ShowSetDamage(failure, {copy.mirrored + 1, copy.result.error});
}

bool SlotKeeper::IsSetFolder(const std::string& dir) const
{
    return CanExportTo(dir) && platform::FileExists(WithSlash(dir) + SetSettingsName);
}

bool SlotKeeper::CanExportTo(const std::string& dir) const
{
    return !dir.empty() && WithSlash(dir) != places_.dataFolder;
}

// With the computer node chosen (no parent) the folder goes into the root.
SlotKeeper::NewFolder SlotKeeper::MakeSetFolder(const std::string& parent, const std::string& name) const
{
    NewFolder folder;
    folder.path = WithSlash(parent) + name;
    if (platform::FolderExists(folder.path)) {
        folder.outcome = NewFolder::Outcome::ExistedAlready;
        return folder;
    }
    const auto made = platform::CreateFolders(folder.path);
    if (!made)
        folder.error = made.error();
    folder.outcome = made ? NewFolder::Outcome::Made : NewFolder::Outcome::Failed;
    return folder;
}
