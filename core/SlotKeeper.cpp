#include "core/SlotKeeper.h"

#include "core/DataPlace.h"
#include "core/ErrorReason.h"
#include "core/SaveTime.h"
#include "core/Startup.h"
#include "core/Messages.h"
#include "core/UserInterface.h"
#include "core/WorkObserver.h"
#include "platform/Encoding.h"
#include "platform/Files.h"

SlotKeeper::SlotKeeper(UserInterface& ui, WorkObserver& work) : ui_(ui), work_(work) {}

SlotKeeper::BusyScope::BusyScope(SlotKeeper& keeper) : keeper_(keeper)
{
    keeper_.busy_ = true;
    keeper_.work_.BusyChanged(true);
}

SlotKeeper::BusyScope::~BusyScope()
{
    keeper_.busy_ = false;
    keeper_.work_.BusyChanged(false);
}

bool SlotKeeper::Start(const std::string& executablePath)
{
    // Fixed for the whole run: later changes of the locale do not reach the save times.
    timeFormat_ = platform::UserShortTimeFormat();

    const platform::PrefixChoice prefix = FindGamePrefix();
    const auto gameDir = InstalledGameDir(prefix);
    if (!gameDir) {
        ui_.ShowError(GameNotInstalledText(prefix));
        return false;
    }
    places_.gameFolder = *gameDir;
    places_.winePrefix = prefix.prefix;
    const DataPlace data = DataPlaceFor(executablePath);
    places_.dataFolder = data.folder;
    if (const auto clash = GameFolderClash()) {
        ui_.ShowError(*clash + "\n" + messages::GameFolderIs(places_.gameFolder));
        return false;
    }
    settings_.Open(data.settingsFile);
    // A settings file that is there but cannot be read (a folder, a FIFO, a device) is
    // reported; its names and comments show empty, and it is not replaced unasked.
    const SettingsFile::Contents settings = settings_.Read();
    if (settings.Unreadable())
        ui_.ShowError(ErrorReason(*settings.Unreadable()));

    // A folder that cannot be made shows up later, when a copy into it fails.
    for (int slot = 1; slot <= SlotCount; ++slot)
        platform::IgnoreFailure(platform::CreateFolders(places_.SlotFolder(slot)), "shows up when a copy fails");
    // A copy that was cut off left its temporary file, as large as the save, behind.
    platform::RemoveLeftoverTemporaries(places_.gameFolder);
    platform::RemoveLeftoverTemporaries(places_.dataFolder);
    for (int slot = 1; slot <= SlotCount; ++slot) {
        platform::RemoveLeftoverTemporaries(places_.SlotFolder(slot));
        platform::RemoveLeftoverTemporaries(places_.HistoryFolder(slot));
    }

    LoadSlotTable(settings);
    FinishInterruptedLaunch();
    // A save that could not be rescued stays in the game folder; the run goes on.
    static_cast<void>(RescueGameSave(-1));
    return true;
}

void SlotKeeper::Stop()
{
    if (settingsReadWhole_ || StoredTexts() != storedTexts_) {
        if (const auto failure = StoreTextsInto(settings_))
            ShowStoreFailure(*failure);
    }
    settings_.Close();
}

void SlotKeeper::StoreTexts()
{
    const auto failure = StoreChangedTexts();
    if (!failure) {
        storeFailureShown_ = false;
        return;
    }
    // Set first: the box lets other events in, and with them other stores.
    if (!storeFailureShown_) {
        storeFailureShown_ = true;
        ShowStoreFailure(*failure);
    }
}

void SlotKeeper::StoreTextsUnseen()
{
    static_cast<void>(StoreChangedTexts());
}

std::optional<SettingsFile::WriteFailure> SlotKeeper::StoreChangedTexts()
{
    if (!settings_.IsOpen())
        return std::nullopt;
    std::vector<SettingsFile::Entry> texts = StoredTexts();
    if (texts == storedTexts_)
        return std::nullopt;
    if (auto failure = StoreTextsInto(settings_))
        return failure;
    storedTexts_ = std::move(texts);
    return std::nullopt;
}

std::string SlotKeeper::SaveTimeText(const std::string& path) const
{
    const auto written = platform::LastWriteLocalTime(path);
    return written ? FormatSaveTime(*written, timeFormat_) : std::string();
}

void SlotKeeper::LoadSlotTable()
{
    LoadSlotTable(settings_.Read());
}

void SlotKeeper::LoadSlotTable(const SettingsFile::Contents& settings)
{
    exportEnabled_ = false;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const std::string file = places_.SlotFile(slot);
        if (SlotDamaged(slot)) {
            table_.MarkDamaged(slot);
            // The row shows the damage; its name and comment go back to the file as they came.
            table_[slot].nameAsRead = settings.Bytes(SlotSection(slot), "Name");
            table_[slot].commentAsRead = settings.Bytes(SlotSection(slot), "Comment");
            continue;
        }
        if (!platform::FileExists(file)) {
            table_.MarkEmpty(slot);
            continue;
        }
        exportEnabled_ = true;
        table_[slot].saveTime = SaveTimeText(file);
        ReadTexts(settings, slot);
    }
    clipboard_.slot = 0;
    historyLimits_ = settings.Limits();
    ownSettings_.clear();
    for (const char* key : {HistoryVersionsKey, HistoryBytesKey})
        ownSettings_.push_back({OwnSection, key, settings.Bytes(OwnSection, key)});
    settingsReadWhole_ = settings.Whole();
    storedTexts_ = StoredTexts();
}

void SlotKeeper::ReadTexts(const SettingsFile::Contents& settings, int slot)
{
    SlotRow& row = table_[slot];
    row.SetName(settings.Text(SlotSection(slot), "Name"));
    row.SetComment(settings.Text(SlotSection(slot), "Comment"));
}

std::optional<SettingsFile::WriteFailure> SlotKeeper::StoreTextsInto(const SettingsFile& file) const
{
    return file.WriteStrings(StoredTexts());
}

// Where the system refused, its reason goes below the text.
void SlotKeeper::ShowStoreFailure(const SettingsFile::WriteFailure& failure)
{
    ui_.ShowPlain(messages::WithReason(messages::CannotWrite(failure.path),
                                       failure.cause ? ErrorReason(*failure.cause) : std::string()));
}

// A text's bytes in the settings file: as they were read, or the text in code page 932.
// Every text in the table was either read (and kept when it cannot be encoded again) or
// passed CheckStorable, so the encoding cannot fail here.
static std::string StoredBytes(const std::string& text, const std::optional<std::string>& asRead)
{
    return asRead ? *asRead : platform::Cp932FromUtf8(text).value_or(std::string());
}

// A damaged slot keeps what the file held; a free one stores empty texts.
std::vector<SettingsFile::Entry> SlotKeeper::StoredTexts() const
{
    std::vector<SettingsFile::Entry> entries;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const SlotRow& row = table_[slot];
        const bool kept = row.Occupied() || row.damaged;
        entries.push_back({SlotSection(slot), "Name", kept ? StoredBytes(row.name, row.nameAsRead) : ""});
        entries.push_back(
            {SlotSection(slot), "Comment", kept ? StoredBytes(row.comment, row.commentAsRead) : ""});
    }
    return entries;
}

LeavingSave SlotKeeper::Leaving(int slot, LeaveReason reason) const
{
    const SlotRow& row = table_[slot];
    if (!row.Occupied())
        return {reason, {}, {}};
    return {reason, StoredBytes(row.name, row.nameAsRead), StoredBytes(row.comment, row.commentAsRead)};
}

bool SlotKeeper::Occupied(int row) const
{
    return row >= 1 && row <= SlotCount && table_[row].Occupied();
}

TextRefusal SlotKeeper::SetName(int row, const std::string& text)
{
    if (!Occupied(row))
        return TextRefusal::EmptySlot;
    const TextRefusal refusal = CheckStorable(text);
    if (refusal == TextRefusal::None)
        table_[row].SetName({text, std::nullopt});
    return refusal;
}

TextRefusal SlotKeeper::SetComment(int row, const std::string& text)
{
    if (!Occupied(row))
        return TextRefusal::EmptySlot;
    const TextRefusal refusal = CheckStorable(text);
    if (refusal == TextRefusal::None)
        table_[row].SetComment({text, std::nullopt});
    return refusal;
}

// A slot folder that is a link, a file or anything but a folder of its own, or whose save is
// anything but a regular file or a link to one, cannot hold a save safely: a copy through it
// would land elsewhere, or what stands there would be taken for an empty slot and replaced.
// The game's own folder as a slot folder would have the copy back copy the save onto itself.
bool SlotKeeper::SlotDamaged(int slot) const
{
    const std::string folder = places_.SlotFolder(slot);
    if (platform::KindOf(folder) != platform::EntryKind::Folder)
        return true;
    const std::string save = places_.SlotFile(slot);
    switch (platform::KindOf(save)) {
    case platform::EntryKind::Missing:
    case platform::EntryKind::File:
        break;
    case platform::EntryKind::Link:
        // A save kept elsewhere (a synced folder) is read through its link; what replaces it
        // replaces the link.
        if (!platform::FileExists(save))
            return true;
        break;
    default:
        return true;
    }
    return platform::SameEntry(folder, places_.gameFolder);
}

// The registry's path may lead anywhere through ".." and links: into a slot folder, whose
// save the start-up would take for the game's, or into the folder that holds them. A slot
// folder that is a link to the game's folder is a damaged slot instead (SlotDamaged).
std::optional<std::string> SlotKeeper::GameFolderClash() const
{
    const std::string game = WithoutSlash(places_.gameFolder);
    if (game == WithoutSlash(places_.dataFolder) || platform::SameEntry(game, places_.dataFolder))
        return messages::GameFolderIsTheDataFolder;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const std::string folder = places_.SlotFolder(slot);
        if (game == folder ||
            (platform::KindOf(folder) == platform::EntryKind::Folder && platform::SameEntry(game, folder)))
            return messages::GameFolderIsASlot(slot);
    }
    return std::nullopt;
}

int SlotKeeper::SlotThatIsTheGameFolder() const
{
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (platform::SameEntry(places_.SlotFolder(slot), places_.gameFolder))
            return slot;
    }
    return 0;
}
