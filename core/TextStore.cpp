/*
 * Keeps the slots' names and comments in the settings file in step with the slot table. stored_ is
 * the snapshot that changes are measured against: Loaded takes it from the table, so the table
 * must be filled first, and StoreChangesUnseen moves it forward after a successful write.
 * StoreChanges adds a message to that path, while StoreInto and StoreAtEnd leave the snapshot
 * alone.
 */
#include "core/TextStore.h"

#include "core/ErrorReason.h"
#include "core/Messages.h"
#include "core/UserInterface.h"

void TextStore::Loaded(bool readWhole)
{
    readWhole_ = readWhole;
    stored_ = Entries();
}

void TextStore::StoreChanges()
{
    if (const auto stored = StoreChangesUnseen(); !stored) {
        // Set first: the box lets other events in, and with them other stores.
        if (!failureShown_) {
            failureShown_ = true;
            ShowFailure(run_.settings, stored.error());
        }
        return;
    }
    failureShown_ = false;
}

platform::Result<void> TextStore::StoreChangesUnseen()
{
    if (!run_.settings.IsOpen())
        return platform::Done();
    std::vector<SettingsFile::Entry> texts = Entries();
    if (texts == stored_)
        return platform::Done();
    if (auto stored = run_.settings.WriteStrings(texts); !stored)
        return stored;
    // Taken over only after the write succeeded: after a failure the texts still differ from
    // stored_, so the next call tries again.
    stored_ = std::move(texts);
    return platform::Done();
}

platform::Result<void> TextStore::StoreAtEnd()
{
    // A file read whole is written even when no text changed; one not read whole needs a
    // difference from stored_.
    if (!run_.settings.IsOpen() || (!readWhole_ && Entries() == stored_))
        return platform::Done();
    return StoreInto(run_.settings);
}

platform::Result<void> TextStore::StoreInto(const SettingsFile& file) const
{
    return file.WriteStrings(Entries());
}

void TextStore::ShowFailure(const SettingsFile& file, const platform::Error& error)
{
    ui_.ShowPlain(FailureText(file, error));
}

std::string TextStore::FailureText(const SettingsFile& file, const platform::Error& error) const
{
    return messages::WithReason(messages::CannotWrite(file.Path()), ErrorReason(error));
}

std::vector<SettingsFile::Entry> TextStore::Entries() const
{
    std::vector<SettingsFile::Entry> entries;
    // Slots count from 1, and each adds its name, then its comment, in a fixed order, because the
    // comparison with stored_ goes entry by entry.
    for (int number = 1; number <= SlotCount; ++number) {
        const Slot& slot = run_.table[number];
        std::string name;
        std::string comment;
        if (const OccupiedSlot* occupied = slot.Occupied()) {
            name = StoredBytes(occupied->name);
            comment = StoredBytes(occupied->comment);
        } else if (const DamagedSlot* damaged = slot.Damaged()) {
            name = damaged->nameBytes;
            comment = damaged->commentBytes;
        }
        entries.push_back({SlotSection(number), "Name", std::move(name)});
        entries.push_back({SlotSection(number), "Comment", std::move(comment)});
    }
    return entries;
}
