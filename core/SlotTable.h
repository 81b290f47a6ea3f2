#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/Places.h"
#include "platform/Files.h"

// A name or comment as the settings file held it. Bytes that do not come back the same
// from the text shown (bytes that are not code page 932, written by another tool or a
// damaged disk) are kept, so that they go back to disk exactly as they came until the
// text is replaced.
struct StoredText {
    std::string text;
    std::optional<std::string> asRead;
    friend bool operator==(const StoredText&, const StoredText&) = default;
};

// Why a slot cannot hold a save safely: a copy through it would land elsewhere, or what
// stands there would be taken for an empty slot and replaced.
enum class SlotDamage {
    FolderIsLink,          // the slot's folder is a symbolic link
    FolderIsNotAFolder,    // a file, or anything but a folder, where the folder belongs
    FolderIsTheGameFolder, // the copy back would copy the save onto itself
    SaveIsAFolder,
    SaveLeadsNowhere,      // a link that leads to no regular file
    SaveIsNotAFile,        // a FIFO, a device or a socket
};

// A slot's save as it was found on disk.
struct SlotSave {
    std::string file;
    platform::LocalTime written;  // its last-write time
    std::uint64_t size = 0;
    friend bool operator==(const SlotSave&, const SlotSave&) = default;
};

struct OccupiedSlot {
    SlotSave save;
    StoredText name;
    StoredText comment;
    friend bool operator==(const OccupiedSlot&, const OccupiedSlot&) = default;
};

struct DamagedSlot {
    SlotDamage why = SlotDamage::FolderIsNotAFolder;
    // What the settings file held for the slot, stored back as it came.
    std::string nameBytes;
    std::string commentBytes;
    friend bool operator==(const DamagedSlot&, const DamagedSlot&) = default;
};

// One slot: free (it can take a save and holds none), occupied by a save with its name and
// comment, or damaged (neither free nor occupied: no command uses it).
class Slot {
public:
    Slot() = default;
    Slot(OccupiedSlot occupied) : state_(std::move(occupied)) {}
    Slot(DamagedSlot damaged) : state_(std::move(damaged)) {}

    [[nodiscard]] bool IsFree() const { return std::holds_alternative<FreeSlot>(state_); }
    [[nodiscard]] OccupiedSlot* Occupied() { return std::get_if<OccupiedSlot>(&state_); }
    [[nodiscard]] const OccupiedSlot* Occupied() const { return std::get_if<OccupiedSlot>(&state_); }
    [[nodiscard]] const DamagedSlot* Damaged() const { return std::get_if<DamagedSlot>(&state_); }

    friend bool operator==(const Slot&, const Slot&) = default;

private:
    struct FreeSlot {
        friend bool operator==(const FreeSlot&, const FreeSlot&) = default;
    };
    std::variant<FreeSlot, OccupiedSlot, DamagedSlot> state_;
};

// The eight slots, numbered 1 to 8.
class SlotTable {
public:
    // The one check of a slot number that comes from outside (a row of the grid).
    [[nodiscard]] static constexpr bool Holds(int number) { return number >= 1 && number <= SlotCount; }

    Slot& operator[](int number) { return slots_.at(static_cast<std::size_t>(number - 1)); }
    const Slot& operator[](int number) const { return slots_.at(static_cast<std::size_t>(number - 1)); }

    // The Export command's state: some slot holds a save.
    [[nodiscard]] bool AnyOccupied() const;

private:
    std::array<Slot, SlotCount> slots_;
};

// The slot copied with Ctrl+C, with its name and comment of that moment: they are what a
// paste gives, into as many slots as the user likes.
struct CopiedSlot {
    int slot = 0;
    StoredText name;
    StoredText comment;
};

// Why a name or comment cannot be stored as typed.
enum class TextRefusal {
    None,
    LineBreak,         // a stored value is one line
    NotInCodePage932,  // the settings file holds code page 932, like the Windows program's
    EmptySlot,         // only a slot that holds a save has a name and a comment
};

// Whether the text can go into the settings file as it is.
[[nodiscard]] TextRefusal CheckStorable(const std::string& text);

// Whether an edit in progress may leave the text so: nothing that cannot be stored is
// typed in, while replacement characters that stand for damaged bytes of the settings file
// may stay until the user has removed them (the text is stored only then).
[[nodiscard]] bool EditAllowed(const std::string& text);
