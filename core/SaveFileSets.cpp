#include "core/SaveFileSets.h"

#include "core/Busy.h"
#include "core/ErrorReason.h"
#include "core/LoadSlots.h"
#include "core/Messages.h"
#include "core/SaveMover.h"
#include "core/SlotOnDisk.h"
#include "core/SyncRun.h"
#include "core/TextStore.h"
#include "core/UserInterface.h"
#include "core/WorkObserver.h"
#include "platform/Files.h"

static constexpr int SettlePause = 200;  // before and after the work, so the window is seen

CommandOutcome SaveFileSets::Export(const std::string& chosenFolder)
{
    if (run_.busy)
        return CommandOutcome::Refused;
    work_.DispatchPendingMessages();
    const std::string setDir = WithSlash(chosenFolder);
    const std::string setSettings = setDir + SetSettingsName;
    if (!SetIsSound(run_.places.dataFolder, setDir, messages::ExportFailed))
        return CommandOutcome::Failed;
    if (platform::FileExists(setSettings) &&
        !ui_.Confirm(WithoutSlash(setDir) + "\n\n" + messages::SetExistsOverwrite))
        return CommandOutcome::Declined;

    if (const auto stored = texts_.StoreInto(run_.settings); !stored) {
        texts_.ShowFailure(run_.settings, stored.error());
        return CommandOutcome::Failed;
    }
    const auto removal = mover_.AgreeToRemovalsOutsideTheTrash(setDir);
    if (!removal)
        return CommandOutcome::Declined;
    BusyScope busy(run_, work_);
    run_.settings.Close();
    BeginSetWork();
    platform::CopyBatch batch;
    const SetCopy copy = mover_.MirrorSlots(run_.places.dataFolder, setDir, batch, *removal);
    ShowSetCopyFailure(messages::ExportFailed, copy);
    SettingsFile setFile;
    setFile.Open(setSettings);
    const platform::Result<void> stored =
        MovedAsAsked(copy.last) ? texts_.StoreInto(setFile) : platform::Result<void>(platform::Done());
    batch.FlushFolders();
    EndSetWork();

    if (!copy.last)
        return CommandOutcome::Failed;
    if (*copy.last == Moved::KeptByUser)
        return CommandOutcome::Declined;
    if (!stored) {
        texts_.ShowFailure(setFile, stored.error());
        return CommandOutcome::Failed;
    }
    ui_.ShowInformation(messages::Exported);
    return CommandOutcome::Done;
}

CommandOutcome SaveFileSets::Import(const std::string& chosenFolder)
{
    const SetImport imported = ImportSet(chosenFolder);
    if (imported.changedSlots > 0)
        sync_.Run(SyncOccasion::SlotsChanged);
    return imported.outcome;
}

SaveFileSets::SetImport SaveFileSets::ImportSet(const std::string& chosenFolder)
{
    if (run_.busy)
        return {CommandOutcome::Refused};
    work_.DispatchPendingMessages();
    const std::string setDir = WithSlash(chosenFolder);
    const std::string setSettings = setDir + SetSettingsName;
    if (!SetIsSound(setDir, run_.places.dataFolder, messages::ImportFailed))
        return {CommandOutcome::Failed};
    if (platform::KindOf(setSettings) != platform::EntryKind::File) {
        ShowSetDamage(messages::ImportFailed,
                      {0, platform::FoundError(platform::Action::Read, setSettings, platform::ErrorCode::NotAFile)});
        return {CommandOutcome::Failed};
    }
    if (run_.table.AnyOccupied() && !ui_.Confirm(WithoutSlash(setDir) + "\n\n" + messages::ImportOverwrite))
        return {CommandOutcome::Declined};
    // Every save the set replaces or removes stays in its slot's history, so that the import
    // can be undone slot by slot.
    std::vector<LeavingSave> leaving;
    for (int slot = 1; slot <= SlotCount; ++slot)
        leaving.push_back(LeavingFrom(run_.table[slot], LeaveReason::Imported));
    const std::vector<SettingsFile::Entry> own = run_.ownSettings;

    BusyScope busy(run_, work_);
    // Names and comments typed since the last store give way to the set's, so that no store
    // on the way carries them into the set's file once it is in place.
    texts_.Abandon();
    run_.settings.Close();
    BeginSetWork();
    platform::CopyBatch batch;
    // The set's settings are copied with the slots and go into place last, so a failed
    // import keeps the program's names and comments.
    const auto settingsCopy = batch.Write(setSettings, run_.places.dataFolder + SetSettingsName);
    SetCopy copy;
    if (settingsCopy) {
        copy = mover_.MirrorSlots(setDir, run_.places.dataFolder, batch, RemovalOutsideTheTrash::AskFirst, &leaving);
        ShowSetCopyFailure(messages::ImportFailed, copy);
    } else {
        ui_.ShowError(messages::WithReason(messages::ImportFailed, ErrorReason(settingsCopy.error())));
    }
    bool imported = settingsCopy && MovedAsAsked(copy.last);
    if (imported) {
        if (const auto renamed = batch.RenameIntoPlace(*settingsCopy); !renamed) {
            ui_.ShowError(messages::WithReason(messages::ImportFailed, ErrorReason(renamed.error())));
            imported = false;
        }
    }
    batch.FlushFolders();
    EndSetWork();
    for (int slot = 1; slot <= copy.mirrored; ++slot)
        run_.KeepHistoryWithinLimits(slot);

    if (!imported) {
        ShowPartlyImportedSlots(setDir, copy.mirrored);
        return {copy.last && *copy.last == Moved::KeptByUser ? CommandOutcome::Declined : CommandOutcome::Failed,
                copy.mirrored};
    }
    KeepOwnSettings(own);
    LoadSlots(run_, texts_, run_.settings.Read());
    ui_.SlotsChanged();
    ui_.ShowInformation(messages::Imported);
    return {CommandOutcome::Done, copy.mirrored};
}

// The first `mirrored` slots hold the set's saves now and the others their own: each slot
// follows its file, the set's names and comments going with the set's saves. The
// clipboard's texts may belong to a save that is gone, so it is cleared as by a load.
void SaveFileSets::ShowPartlyImportedSlots(const std::string& setDir, int mirrored)
{
    SettingsFile setFile;
    setFile.Open(setDir + SetSettingsName);
    const SettingsFile::Contents setTexts = setFile.Read();
    for (int number = 1; number <= SlotCount; ++number) {
        const OccupiedSlot* before = run_.table[number].Occupied();
        if (number <= mirrored)
            run_.table[number] = SlotHolding(run_.places, number, setTexts.Text(SlotSection(number), "Name"),
                                             setTexts.Text(SlotSection(number), "Comment"));
        else if (!run_.table[number].Damaged())
            run_.table[number] = SlotHolding(run_.places, number, before ? before->name : StoredText{},
                                             before ? before->comment : StoredText{});
    }
    run_.clipboard.reset();
    ui_.SlotsChanged();
}

// The set's settings file holds the set's names and comments; how much history the user
// keeps is the program's, not the set's.
void SaveFileSets::KeepOwnSettings(const std::vector<SettingsFile::Entry>& own)
{
    const SettingsFile::Contents now = run_.settings.Read();
    std::vector<SettingsFile::Entry> changed;
    for (const SettingsFile::Entry& entry : own) {
        if (now.Bytes(entry.section, entry.key) != entry.bytes)
            changed.push_back(entry);
    }
    if (changed.empty())
        return;
    if (const auto stored = run_.settings.WriteStrings(changed); !stored)
        texts_.ShowFailure(run_.settings, stored.error());
}

void SaveFileSets::BeginSetWork()
{
    work_.BeginWaitCursor();
    work_.SetProgress(0);
    work_.ShowProgress();
    work_.DispatchPendingMessages();
    work_.Pause(SettlePause);
}

// Runs after the work whether it succeeded or not.
void SaveFileSets::EndSetWork()
{
    run_.settings.Open(run_.places.dataFolder + SetSettingsName);
    work_.EndWaitCursor();
    work_.DispatchPendingMessages();
    work_.Pause(SettlePause);
    work_.HideProgress();
}

bool SaveFileSets::SetIsSound(const std::string& from, const std::string& to, const char* failure)
{
    const auto damage = mover_.CheckSet(from, to);
    if (damage)
        ShowSetDamage(failure, *damage);
    return !damage;
}

void SaveFileSets::ShowSetDamage(const char* failure, const SetDamage& damage)
{
    const std::string reason = ErrorReason(damage.error);
    ui_.ShowError(messages::WithReason(failure, damage.slot ? messages::InSlot(damage.slot, reason) : reason));
}

// A slot that failed is named; a save the user chose to keep ends the copy without a word.
void SaveFileSets::ShowSetCopyFailure(const char* failure, const SetCopy& copy)
{
    if (!copy.last)
        ShowSetDamage(failure, {copy.stoppedAt, copy.last.error()});
}

bool SaveFileSets::IsSetFolder(const std::string& dir) const
{
    return CanExportTo(dir) && platform::FileExists(WithSlash(dir) + SetSettingsName);
}

bool SaveFileSets::CanExportTo(const std::string& dir) const
{
    return !dir.empty() && WithSlash(dir) != run_.places.dataFolder;
}

NewFolder SaveFileSets::MakeSetFolder(const std::string& parent, const std::string& name) const
{
    NewFolder folder;
    folder.path = WithSlash(parent) + name;
    if (platform::FolderExists(folder.path)) {
        folder.outcome = NewFolder::Outcome::ExistedAlready;
        return folder;
    }
    const auto made = platform::CreateFolders(folder.path);
    folder.outcome = made ? NewFolder::Outcome::Made : NewFolder::Outcome::Failed;
    if (!made)
        folder.error = made.error();
    return folder;
}
