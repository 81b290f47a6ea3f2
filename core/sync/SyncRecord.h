#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Places.h"
#include "platform/Files.h"
#include "platform/Result.h"

// What one machine publishes of its slots. Its text, one line a field:
//
//   QuilPik sync record 1
//   machine <id>
//   name <the machine's name, UTF-8, in hexadecimal>
//   written <seconds since the Unix epoch>
//   in-use <slot> <since, seconds> | in-use - -
//   slot <n> none                      (nothing published for the slot yet)
//   slot <n> empty <since> <base>
//   slot <n> save <since> <base> <sha256> <size> <seconds> <nanoseconds> <name> <comment>
//   ... slots 1 to 8, in order
//   end
//
// A base is "<sha256 or -> <texts>" (what the machine's slot held, as agreed, when it
// changed; "-" for an empty slot) or "none none"; names and comments are the settings
// file's bytes (code page 932) in hexadecimal, "-" for none; "since" is when the machine
// published that state. Lines end in a line feed; a record is read whole or refused.

// A slot's state as the sync compares it: the save by its hash (empty for no save) and the
// name and comment by one digest of both.
struct SlotKey {
    std::string hash;
    std::string texts;
    friend bool operator==(const SlotKey&, const SlotKey&) = default;
};

// The digest of a slot's name and comment (their bytes, as the settings file holds them).
[[nodiscard]] std::string TextsDigest(const std::string& name, const std::string& comment);

struct PublishedSlot {
    enum class Kind { None, Empty, Save };
    Kind kind = Kind::None;
    std::int64_t since = 0;
    std::optional<SlotKey> base;
    std::string hash;  // for a save
    std::uint64_t size = 0;
    platform::FileStamp lastWrite;
    std::string name;  // code page 932
    std::string comment;

    // For an empty slot, hash and texts of nothing; none for Kind::None.
    [[nodiscard]] std::optional<SlotKey> Key() const;
    friend bool operator==(const PublishedSlot&, const PublishedSlot&) = default;
};

// The slot played on a machine while its game runs.
struct InUse {
    int slot = 0;
    std::int64_t since = 0;  // seconds since the Unix epoch
    friend bool operator==(const InUse&, const InUse&) = default;
};

struct SyncRecord {
    std::string machine;  // its id
    std::string name;     // how the machine is named to the others, UTF-8
    std::int64_t written = 0;
    std::optional<InUse> inUse;
    std::array<PublishedSlot, SlotCount> slots;

    PublishedSlot& Slot(int n) { return slots.at(static_cast<std::size_t>(n - 1)); }
    const PublishedSlot& Slot(int n) const { return slots.at(static_cast<std::size_t>(n - 1)); }
    friend bool operator==(const SyncRecord&, const SyncRecord&) = default;
};

// Larger than any record that holds the longest names and comments.
inline constexpr std::size_t MaxRecordBytes = 256 * 1024;
// The largest save the sync takes in or sends out.
inline constexpr std::uint64_t MaxSaveBytes = std::uint64_t{256} << 20;
// A machine's name, in bytes of UTF-8.
inline constexpr std::size_t MaxMachineNameBytes = 200;

[[nodiscard]] std::string RecordText(const SyncRecord& record);
// Reads a record that the remote gave, as outside input: anything that is not a whole record
// laid out as above, written by `machine`, with texts the program can store and show, fails
// with BadFormat (TooLarge past MaxRecordBytes).
[[nodiscard]] platform::Result<SyncRecord> ParseRecord(std::string_view text, const std::string& machine);
