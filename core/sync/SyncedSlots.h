#pragma once

#include <cstdint>
#include <string>

#include "platform/Files.h"
#include "platform/Result.h"

// This machine's eight slots as the sync sees and changes them; the program's slot keeper
// gives them (and a test, a real program folder). Every change keeps the save it replaces
// or removes in the slot's history, and leaves the slot with its old save or its new one
// whatever stops it. Names and comments are bytes as the settings file holds them (code
// page 932); machine names are UTF-8.
class SyncedSlots {
public:
    virtual ~SyncedSlots() = default;

    struct Slot {
        enum class State { Empty, Occupied, Damaged };
        State state = State::Empty;
        std::string saveFile;  // the slot's save, for an occupied slot
        std::string hash;      // its SHA-256 (platform/ContentHash.h)
        std::uint64_t size = 0;
        platform::FileStamp lastWrite;
        std::string name;
        std::string comment;
    };

    // A save from another machine, whole and checked against its hash.
    struct Incoming {
        std::string file;               // a file of the sync's own, which the slot may take as it is
        platform::FileStamp lastWrite;  // the file has it already
        std::string name;
        std::string comment;
        std::string machine;  // the machine it comes from
    };

    // The slot as it is now. A slot that cannot hold a save ("（破損）") is Damaged, never
    // taken for an empty one.
    [[nodiscard]] virtual platform::Result<Slot> Read(int slot) = 0;
    // The slot takes the save with its name, comment and last-write time; the slot's own
    // save, if any, goes into the history first (reason 同期, the machine's name recorded).
    [[nodiscard]] virtual platform::Result<void> Take(int slot, const Incoming& save) = 0;
    // The save goes into the slot's history as a protected version (reason 同期の競合, the
    // machine's name and the save's own name and comment recorded); the slot is unchanged.
    [[nodiscard]] virtual platform::Result<void> KeepBeside(int slot, const Incoming& save) = 0;
    // The slot's save goes into the history (reason 削除, the machine's name recorded) and the
    // slot is empty, its name and comment too.
    [[nodiscard]] virtual platform::Result<void> Empty(int slot, const std::string& machine) = 0;
    // The slot keeps its save and takes the name and comment.
    [[nodiscard]] virtual platform::Result<void> SetTexts(int slot, const std::string& name,
                                                          const std::string& comment) = 0;
};
