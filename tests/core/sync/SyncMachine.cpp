/*
 * Plays one machine of a sync test on real files. Put, SetTexts and Delete change the slots
 * through the slot store or directly on disk, Sync runs an engine over them against a shared
 * place, and Save, Name, Comment and History read the result back from the files. Nothing is
 * cached between the calls, so a check sees what the sync really left behind.
 */
#include "SyncMachine.h"

#include <atomic>

#include <gtest/gtest.h>

#include "core/SettingsFile.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/TempFolder.h"

// Members initialise in declaration order, so dataFolder must stay declared ahead of syncFolder
// and slots, which are built from it.
SyncMachine::SyncMachine(const std::string& root, const std::string& machineName)
    : dataFolder(root + platform::PathSeparator + machineName + platform::PathSeparator),
      syncFolder(dataFolder + "sync"), name(machineName), mark("mark of " + machineName), slots(dataFolder)
{
    for (int n = 1; n <= SlotCount; ++n)
        std::filesystem::create_directories(FsPath(slots.Where().SlotFolder(n)));
}

void SyncMachine::Put(int slot, const std::string& bytes, const std::string& slotName, const std::string& comment,
                      long long writtenAt)
{
    WriteFile(slots.Where().SlotFile(slot), bytes);
    // The stamp has to follow the write, which would otherwise set the file's time to now.
    SetLastWriteTime(slots.Where().SlotFile(slot), writtenAt);
    SetTexts(slot, slotName, comment);
}

void SyncMachine::SetTexts(int slot, const std::string& slotName, const std::string& comment)
{
    // A failed ASSERT leaves only this function; the calling test is marked failed but runs on.
    ASSERT_TRUE(slots.SetTexts(slot, slotName, comment));
}

void SyncMachine::Delete(int slot)
{
    ASSERT_TRUE(slots.Empty(slot, {}));
}

std::string SyncMachine::Save(int slot) const
{
    const std::string file = slots.Where().SlotFile(slot);
    return platform::FileExists(file) ? ReadFile(file) : "(none)";
}

std::string SyncMachine::Name(int slot) const
{
    SettingsFile settings;
    settings.Open(dataFolder + SetSettingsName);
    return settings.Read().Bytes(SlotSection(slot), "Name");
}

std::string SyncMachine::Comment(int slot) const
{
    SettingsFile settings;
    settings.Open(dataFolder + SetSettingsName);
    return settings.Read().Bytes(SlotSection(slot), "Comment");
}

std::vector<SlotHistory::Version> SyncMachine::History(int slot) const
{
    return SlotHistory(slots.Where().HistoryFolder(slot)).Versions();
}

std::vector<std::string> SyncMachine::VersionContents(int slot) const
{
    std::vector<std::string> contents;
    for (const SlotHistory::Version& version : History(slot))
        contents.push_back(ReadFile(version.file));
    return contents;
}

// One clock for every machine of a test process, a second further at each reading, so that
// what was published later always reads as later.
static std::int64_t TestClock()
{
    // The first reading is 1800000001, and being atomic, two threads never get the same one.
    static std::atomic<std::int64_t> now{1800000000};
    return ++now;
}

SyncEngine SyncMachine::Engine(Remote& place) const
{
    // Each call builds a new engine, so whatever one sync remembers for the next must live outside
    // the engine object.
    return SyncEngine(place, {syncFolder, name, mark, TestClock});
}

SyncReport SyncMachine::Sync(Remote& place, SyncProgress* progress)
{
    return Engine(place).Sync(slots, progress);
}

std::vector<std::string> AllSaves(const SyncMachine& machine)
{
    std::vector<std::string> saves;
    for (int n = 1; n <= SlotCount; ++n)
        saves.push_back(machine.Save(n));
    return saves;
}
