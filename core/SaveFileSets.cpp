#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/Places.h"
#include "core/SlotKeeper.h"
#include "core/UserInterface.h"
#include "platform/Files.h"

static constexpr int SettlePause = 200;  // before and after the work, so the window is seen
static constexpr int SlotPause = 100;

// Makes one slot under `to` hold what the slot under `from` holds; false with the error.
// The saves it replaces or removes under `to` are put aside.
bool SlotKeeper::MirrorSlot(const std::string& from, const std::string& to, int slot,
                            platform::FolderFlushes& flushes, platform::Error& error)
{
    using platform::Action;
    using platform::ErrorCode;
    const std::string sourceFolder = SlotFolderIn(from, slot);
    const std::string targetFolder = SlotFolderIn(to, slot);
    const std::string source = SlotFileIn(from, slot);
    const std::string target = SlotFileIn(to, slot);
    // A file where a slot folder belongs or a folder where a save belongs is damage,
    // not an empty slot: taken for one, it would cost the other side its save.
    if (platform::FileExists(sourceFolder)) {
        error = platform::FoundError(Action::Open, sourceFolder, ErrorCode::NotAFolder);
        return false;
    }
    if (!platform::CreateFolders(targetFolder, &error))
        return false;
    if (platform::FolderExists(source)) {
        error = platform::FoundError(Action::Read, source, ErrorCode::IsFolder);
        return false;
    }
    if (platform::FolderExists(target)) {
        error = platform::FoundError(Action::Replace, target, ErrorCode::IsFolder);
        return false;
    }
    if (platform::FileExists(source))
        return ReplaceSave(source, target, &error, &flushes);
    return PutAside(target, &error);
}

void SlotKeeper::ExportSet(const std::string& chosenFolder)
{
    if (busy_)
        return;
    ui_.DispatchPendingMessages();
    const std::string setDir = WithSlash(chosenFolder);
    const std::string setSettings = setDir + SetSettingsName;
    if (const auto damage = CheckSet(places_.AppDir, setDir)) {
        ShowSetDamage(messages::ExportFailed, *damage);
        return;
    }
    if (platform::FileExists(setSettings) &&
        !ui_.Confirm(WithoutSlash(setDir) + "\n\n" + messages::SetExistsOverwrite))
        return;

    std::string error;
    if (!WriteIniFile(&error)) {
        ui_.ShowPlain(error);
        return;
    }
    if (!AgreeToRemovalsOutsideTheTrash(setDir))
        return;
    BusyScope busy(busy_);
    settings_.Close();
    BeginSetWork();
    platform::FolderFlushes flushes;
    const bool copied = MirrorSlots(places_.AppDir, setDir, messages::ExportFailed, flushes) == SlotCount;
    bool stored = false;
    if (copied) {
        SettingsFile setFile;
        setFile.Open(setSettings);
        stored = WriteIniFile(setFile, &error);
    }
    flushes.FlushAll();
    EndSetWork();

    if (copied && !stored)
        ui_.ShowPlain(error);
    if (stored)
        ui_.ShowInformation(messages::Exported);
}

void SlotKeeper::ImportSet(const std::string& chosenFolder)
{
    if (busy_)
        return;
    ui_.DispatchPendingMessages();
    const std::string setDir = WithSlash(chosenFolder);
    if (const auto damage = CheckSet(setDir, places_.AppDir)) {
        ShowSetDamage(messages::ImportFailed, *damage);
        return;
    }
    if (platform::KindOf(setDir + SetSettingsName) != platform::EntryKind::File) {
        ShowSetDamage(messages::ImportFailed,
                      {0, platform::FoundError(platform::Action::Read, setDir + SetSettingsName, platform::ErrorCode::NotAFile)});
        return;
    }
    if (exportEnabled_ && !ui_.Confirm(WithoutSlash(setDir) + "\n\n" + messages::ImportOverwrite))
        return;
    if (!AgreeToRemovalsOutsideTheTrash(places_.AppDir))
        return;

    BusyScope busy(busy_);
    // Names and comments typed since the last store give way to the set's.
    settings_.Close();
    BeginSetWork();
    platform::FolderFlushes flushes;
    const int mirrored = MirrorSlots(setDir, places_.AppDir, messages::ImportFailed, flushes);
    bool imported = mirrored == SlotCount;
    // The settings go last, so a failed import keeps the program's names and comments.
    platform::Error error;
    if (imported && !platform::CopyFileReplacing(setDir + SetSettingsName, places_.AppDir + SetSettingsName,
                                                 &error, &flushes)) {
        ui_.ShowError(messages::WithReason(messages::ImportFailed, ErrorReason(error)));
        imported = false;
    }
    flushes.FlushAll();
    EndSetWork();

    if (imported) {
        ReadIniFile();
        ui_.SlotsChanged();
        ui_.ShowInformation(messages::Imported);
    } else {
        ShowPartlyImportedSlots(setDir, mirrored);
    }
}

// The first `mirrored` slots hold the set's saves now and the others their own: each row
// follows its slot's file, the set's names and comments going with the set's saves. The
// clipboard's texts may belong to a save that is gone, so it is cleared as by a load.
void SlotKeeper::ShowPartlyImportedSlots(const std::string& setDir, int mirrored)
{
    SettingsFile setFile;
    setFile.Open(setDir + SetSettingsName);
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const std::string file = places_.SlotFile(slot);
        SlotRow& row = table_[slot];
        if (!platform::FileExists(file))
            table_.MarkEmpty(slot);
        else if (slot <= mirrored) {
            row.saveTime = SaveTimeText(file);
            ReadTexts(setFile, slot);
        } else if (!row.Occupied())
            row = SlotRow{{}, SaveTimeText(file), {}};
    }
    exportEnabled_ = table_.AnyOccupied();
    clipboard_.CopiedSlot = 0;
    ui_.SlotsChanged();
}

void SlotKeeper::BeginSetWork()
{
    ui_.BeginWaitCursor();
    ui_.SetProgress(0);
    ui_.ShowProgress();
    ui_.DispatchPendingMessages();
    ui_.Pause(SettlePause);
}

// Runs after the work whether it succeeded or not.
void SlotKeeper::EndSetWork()
{
    removalAgreed_ = false;
    settings_.Open(places_.AppDir + SetSettingsName);
    ui_.EndWaitCursor();
    ui_.DispatchPendingMessages();
    ui_.Pause(SettlePause);
    ui_.HideProgress();
}

void SlotKeeper::ShowSetDamage(const char* failure, const SetDamage& damage)
{
    const std::string reason = ErrorReason(damage.error);
    ui_.ShowError(messages::WithReason(failure, damage.slot ? messages::InSlot(damage.slot, reason) : reason));
}

// Makes the eight slots under `to` hold what those under `from` hold, one slot a step.
// Each copy's data is on disk before its rename; the renames are made durable together,
// by the caller's flushes. Returns how many slots were done: SlotCount unless one failed.
int SlotKeeper::MirrorSlots(const std::string& from, const std::string& to, const char* failure,
                            platform::FolderFlushes& flushes)
{
    declined_ = false;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        ui_.DispatchPendingMessages();
        platform::Error error;
        if (!MirrorSlot(from, to, slot, flushes, error)) {
            if (!declined_)
                ui_.ShowError(messages::WithReason(failure, messages::InSlot(slot, ErrorReason(error))));
            return slot - 1;
        }
        ui_.SetProgress(slot);
        ui_.Pause(SlotPause);
    }
    return SlotCount;
}
