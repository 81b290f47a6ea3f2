#include "core/SlotKeeper.h"

#include "core/DataPlace.h"
#include "core/SaveTime.h"
#include "core/Startup.h"
#include "core/UserInterface.h"
#include "core/Messages.h"
#include "platform/Files.h"

SlotKeeper::SlotKeeper(UserInterface& ui) : ui_(ui) {}

bool SlotKeeper::FormCreate(const std::string& executablePath)
{
    // Fixed for the whole run: later changes of the locale do not reach the save times.
    timeFormat_ = platform::UserShortTimeFormat();

    const auto gameDir = InstalledGameDir();
    if (!gameDir) {
        ui_.ShowError(messages::GameNotInstalled);
        return false;
    }
    places_.GameDir = *gameDir;
    const DataPlace data = DataPlaceFor(executablePath);
    places_.AppDir = data.folder;
    settings_.Open(data.settingsFile);

    // A folder that cannot be made shows up later, when a copy into it fails.
    for (int slot = 1; slot <= SlotCount; ++slot)
        platform::CreateFolders(places_.SlotFolder(slot), nullptr);

    ReadIniFile();
    SaveLastFile(-1);
    return true;
}

void SlotKeeper::FormDestroy()
{
    std::string error;
    if ((settingsReadWhole_ || StoredTexts() != loadedTexts_) && !WriteIniFile(&error))
        ui_.ShowPlain(error);
    settings_.Close();
}

std::string SlotKeeper::SaveTimeText(const std::string& path) const
{
    const auto written = platform::LastWriteLocalTime(path);
    return written ? FormatSaveTime(*written, timeFormat_) : std::string();
}

void SlotKeeper::ReadIniFile()
{
    exportEnabled_ = false;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const std::string file = places_.SlotFile(slot);
        if (!platform::FileExists(file)) {
            table_.MarkEmpty(slot);
            continue;
        }
        exportEnabled_ = true;
        table_[slot] = SlotRow{settings_.ReadString(SlotSection(slot), "Name"), SaveTimeText(file),
                               settings_.ReadString(SlotSection(slot), "Comment")};
    }
    clipboard_.CopiedSlot = 0;
    settingsReadWhole_ = settings_.ReadsWhole();
    loadedTexts_ = StoredTexts();
}

bool SlotKeeper::WriteIniFile(std::string* error)
{
    return WriteIniFile(settings_, error);
}

bool SlotKeeper::WriteIniFile(const SettingsFile& file, std::string* error) const
{
    return file.WriteStrings(StoredTexts(), error);
}

std::vector<SettingsFile::Entry> SlotKeeper::StoredTexts() const
{
    std::vector<SettingsFile::Entry> entries;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const SlotRow& row = table_[slot];
        const bool occupied = row.Occupied();
        entries.push_back({SlotSection(slot), "Name", occupied ? row.name : std::string()});
        entries.push_back({SlotSection(slot), "Comment", occupied ? row.comment : std::string()});
    }
    return entries;
}
