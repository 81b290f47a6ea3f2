#include <algorithm>

#include "core/SlotKeeper.h"
#include "platform/Files.h"

using platform::Action;
using platform::EntryKind;
using platform::ErrorCode;

namespace {

// What stands where a slot folder belongs: nothing, or a real folder.
std::optional<platform::Error> FolderDamage(const std::string& folder)
{
    switch (platform::KindOf(folder)) {
    case EntryKind::Missing:
    case EntryKind::Folder:
        return std::nullopt;
    case EntryKind::Link:
        return platform::FoundError(Action::Open, folder, ErrorCode::IsLink);
    default:
        return platform::FoundError(Action::Open, folder, ErrorCode::NotAFolder);
    }
}

// What stands where a save belongs: nothing or a regular file; on the side that is written
// to, also a link, which the copy replaces without writing through it.
std::optional<platform::Error> SaveDamage(const std::string& save, bool writtenTo)
{
    switch (platform::KindOf(save)) {
    case EntryKind::Missing:
    case EntryKind::File:
        return std::nullopt;
    case EntryKind::Folder:
        return platform::FoundError(writtenTo ? Action::Replace : Action::Read, save, ErrorCode::IsFolder);
    case EntryKind::Link:
        if (writtenTo)
            return std::nullopt;
        return platform::FoundError(Action::Read, save, ErrorCode::IsLink);
    case EntryKind::Other:
        return platform::FoundError(Action::Read, save, ErrorCode::NotAFile);
    }
    return std::nullopt;
}

}  // namespace

// A set is checked whole before anything changes, so that damage found halfway never
// leaves the set or the program half old, half new: every slot of both sides is empty or
// sound, no slot folder of the set leads into the program's own folder, and the disk that
// is written to has room for what the copies add.
std::optional<SlotKeeper::SetDamage> SlotKeeper::CheckSet(const std::string& from, const std::string& to) const
{
    const std::string& set = from == places_.AppDir ? to : from;
    std::uint64_t added = 0;
    std::uint64_t largest = 0;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        for (const std::string& side : {from, to}) {
            const std::string folder = SlotFolderIn(side, slot);
            auto damage = FolderDamage(folder);
            if (!damage)
                damage = SaveDamage(SlotFileIn(side, slot), side == to);
            if (damage)
                return SetDamage{slot, *damage};
        }
        const std::string setFolder = SlotFolderIn(set, slot);
        if (platform::SameEntry(setFolder, places_.AppDir)) {
            return SetDamage{slot, platform::FoundError(Action::Open, setFolder, ErrorCode::SameFile)};
        }
        for (int own = 1; own <= SlotCount; ++own) {
            if (platform::SameEntry(setFolder, places_.SlotFolder(own)))
                return SetDamage{slot, platform::FoundError(Action::Open, setFolder, ErrorCode::SameFile)};
        }
        const std::uint64_t size = platform::FileSize(SlotFileIn(from, slot)).value_or(0);
        const std::uint64_t replaced = platform::FileSize(SlotFileIn(to, slot)).value_or(0);
        added += size > replaced ? size - replaced : 0;
        largest = std::max(largest, size);
    }
    // Each copy is whole beside its target before the old file goes.
    const auto free = platform::FreeSpace(to);
    if (free && *free < added + largest)
        return SetDamage{0, platform::FoundError(Action::Copy, WithoutSlash(to), ErrorCode::DiskFull)};
    return std::nullopt;
}
