#include "core/SlotKeeper.h"

#include "core/DataPlace.h"
#include "core/ErrorReason.h"
#include "core/GameFolder.h"
#include "core/InterruptedLaunch.h"
#include "core/LoadSlots.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/UserInterface.h"
#include "platform/Files.h"

SlotKeeper::SlotKeeper(UserInterface& ui, WorkObserver& work) : ui_(ui), work_(work) {}

SlotKeeper::Started SlotKeeper::Start(const std::string& executablePath)
{
    run_.timeFormat = platform::UserShortTimeFormat();

    const DataPlace data = DataPlaceFor(executablePath);
    const platform::PrefixChoice prefix = FindGamePrefix(data.settingsFile);
    const auto gameDir = InstalledGameDir(prefix);
    if (!gameDir) {
        ui_.ShowError(GameNotInstalledText(prefix));
        return Started::GameNotInstalled;
    }
    run_.places.gameFolder = *gameDir;
    run_.places.winePrefix = prefix.prefix;
    run_.places.dataFolder = data.folder;
    if (const auto clash = GameFolderClash(run_.places)) {
        ui_.ShowError(*clash + "\n" + messages::GameFolderIs(run_.places.gameFolder));
        return Started::GameFolderClash;
    }
    // A copy that was cut off left its temporary file, as large as the save, behind.
    platform::RemoveLeftoverTemporaries(run_.places.gameFolder);
    LoadData(data);
    InterruptedLaunch(run_, wayBack_, ui_).Finish();
    // A save that could not be rescued stays in the game folder; the run goes on.
    rescue_.Run(std::nullopt);
    sync_.AtStartUp();
    return Started::Yes;
}

void SlotKeeper::OpenWithoutGame(const std::string& executablePath)
{
    run_.timeFormat = platform::UserShortTimeFormat();
    const DataPlace data = DataPlaceFor(executablePath);
    run_.places.dataFolder = data.folder;
    LoadData(data);
}

void SlotKeeper::LoadData(const DataPlace& data)
{
    run_.settings.Open(data.settingsFile);
    // A settings file that is there but cannot be read (a folder, a FIFO, a device) is
    // reported; its names and comments show empty, and it is not replaced unasked.
    const SettingsFile::Contents settings = run_.settings.Read();
    if (settings.Unreadable())
        ui_.ShowError(ErrorReason(*settings.Unreadable()));

    // A folder that cannot be made shows up later, when a copy into it fails.
    for (int slot = 1; slot <= SlotCount; ++slot)
        platform::IgnoreFailure(platform::CreateFolders(run_.places.SlotFolder(slot)), "shows up when a copy fails");
    platform::RemoveLeftoverTemporaries(run_.places.dataFolder);
    for (int slot = 1; slot <= SlotCount; ++slot) {
        platform::RemoveLeftoverTemporaries(run_.places.SlotFolder(slot));
        platform::RemoveLeftoverTemporaries(run_.places.HistoryFolder(slot));
    }
    LoadSlots(run_, texts_, settings);
}

void SlotKeeper::Reload()
{
    LoadSlots(run_, texts_, run_.settings.Read());
}

void SlotKeeper::Stop()
{
    sync_.Run(SyncOccasion::EndOfRun);
    if (const auto stored = texts_.StoreAtEnd(); !stored)
        texts_.ShowFailure(run_.settings, stored.error());
    run_.settings.Close();
}

platform::Result<void> SlotKeeper::StopUnseen()
{
    auto stored = texts_.StoreAtEnd();
    run_.settings.Close();
    return stored;
}

TextRefusal SlotKeeper::SetText(int slot, const std::string& text, StoredText OccupiedSlot::*field)
{
    OccupiedSlot* occupied = SlotTable::Holds(slot) ? run_.table[slot].Occupied() : nullptr;
    if (!occupied)
        return TextRefusal::EmptySlot;
    const TextRefusal refusal = CheckStorable(text);
    if (refusal == TextRefusal::None)
        occupied->*field = StoredText{text, std::nullopt};
    return refusal;
}

TextRefusal SlotKeeper::SetName(int slot, const std::string& text)
{
    return SetText(slot, text, &OccupiedSlot::name);
}

TextRefusal SlotKeeper::SetComment(int slot, const std::string& text)
{
    return SetText(slot, text, &OccupiedSlot::comment);
}
