#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/SlotHistory.h"
#include "core/sync/SyncEngine.h"
#include "support/ProgramFolderSlots.h"

// A machine in the sync's tests: a program folder of its own (slots, settings file, histories
// and the sync's folder) under a root, with its own name and mark, that syncs with a place.
class SyncMachine {
public:
    SyncMachine(const std::string& root, const std::string& name);

    // A save put into the slot as the game writes one, with the slot's name and comment.
    void Put(int slot, const std::string& bytes, const std::string& name = {}, const std::string& comment = {},
             long long writtenAt = 1700000000);
    void SetTexts(int slot, const std::string& name, const std::string& comment);
    // As the delete command does it: the save goes into the history.
    void Delete(int slot);

    // The slot's save, or "(none)".
    [[nodiscard]] std::string Save(int slot) const;
    [[nodiscard]] std::string Name(int slot) const;
    [[nodiscard]] std::string Comment(int slot) const;
    [[nodiscard]] std::vector<SlotHistory::Version> History(int slot) const;
    [[nodiscard]] std::vector<std::string> VersionContents(int slot) const;

    SyncReport Sync(Remote& place, SyncProgress* progress = nullptr);
    [[nodiscard]] SyncEngine Engine(Remote& place) const;

    std::string dataFolder;  // ends in a separator
    std::string syncFolder;
    std::string name;
    std::string mark;
    ProgramFolderSlots slots;
};

// A change, in a failed test's output, as the program tells it.
inline void PrintTo(const SlotChange& change, std::ostream* out)
{
    *out << ChangeText(change);
}

// The saves of every slot, "(none)" for an empty one.
[[nodiscard]] std::vector<std::string> AllSaves(const SyncMachine& machine);
