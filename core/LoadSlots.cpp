/*
 * Rebuilds the run state from the slot folders and one parsed settings file: the slots first, then
 * the clipboard, limits, sync choice and raw settings, and last the text store.
 */
#include "core/LoadSlots.h"

#include "core/SlotOnDisk.h"
#include "core/TextStore.h"

void LoadSlots(RunState& run, TextStore& texts, const SettingsFile::Contents& settings)
{
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const std::string section = SlotSection(slot);
        if (const auto damage = SlotDamageOf(run.places, slot)) {
            // The slot shows the damage; its name and comment go back to the file as they came.
            run.table[slot] = DamagedSlot{*damage, settings.Bytes(section, "Name"), settings.Bytes(section, "Comment")};
            continue;
        }
        run.table[slot] = SlotHolding(run.places, slot, settings.Text(section, "Name"), settings.Text(section, "Comment"));
    }
    run.clipboard.reset();
    run.historyLimits = settings.Limits();
    run.sync = {settings.Text(OwnSection, SyncToKey).text, settings.Text(OwnSection, DeviceNameKey).text};
    // Emptied first, as the loop below appends: a second load would otherwise leave each key in
    // the list twice.
    run.ownSettings.clear();
    for (const char* key : {HistoryVersionsKey, HistoryBytesKey, WinePrefixKey, SyncToKey, DeviceNameKey})
        run.ownSettings.push_back({OwnSection, key, settings.Bytes(OwnSection, key)});
    texts.Loaded(settings.Whole());
}
