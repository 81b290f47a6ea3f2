#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FolderTree.h"

// Where the slots of several machines meet: an rclone remote path or a plain folder that
// another program keeps in step. Every file there has one writer, the machine whose folder
// holds it, and is never changed once written:
//
//   machines/<id>/saves/<sha256>.dat       a save's bytes, named by their SHA-256
//   machines/<id>/records/<number>.txt     the machine's record: for each slot the save's
//                                          hash, size and last-write stamp, its name and
//                                          comment as the settings file holds them, what it
//                                          was based on, and which slot is played since when
//
// <id> is 32 hexadecimal digits drawn at random by each machine; <number> counts the
// machine's records (12 digits), and the highest is its newest. A machine uploads its saves
// before the record that names them, and writes a record under a name of its own that only
// a whole upload turns into <number>.txt (rclone: "<number>.txt.partial", then a move; a
// folder: a temporary file renamed), so that a record never names a save that is not whole
// there and no reader sees half a record. Afterwards it removes its records but the newest
// two, and its saves that neither names, so that a reader who listed the previous record a
// moment before still finds what it names. Two machines syncing at the same moment never
// write the same file, and a folder synced by Syncthing or Dropbox never gets a conflict
// copy of one. Nothing else in the place is read or touched.

inline constexpr std::size_t MachineIdLength = 32;
inline constexpr std::size_t HashLength = 64;

// Whether the text is n lower-case hexadecimal digits.
[[nodiscard]] bool IsHexDigits(std::string_view text, std::size_t length);

[[nodiscard]] std::string SaveName(const std::string& machine, const std::string& hash);
[[nodiscard]] std::string RecordName(const std::string& machine, std::uint64_t number);
// The name a record is uploaded under before it becomes RecordName.
[[nodiscard]] std::string PartialRecordName(const std::string& machine, std::uint64_t number);

// What one machine's folder holds, as a listing found it.
struct MachineFiles {
    std::map<std::uint64_t, std::uint64_t> records;  // number: size
    std::map<std::string, std::uint64_t> saves;      // hash: size
    std::vector<std::string> partials;               // records whose upload never finished

    [[nodiscard]] std::optional<std::uint64_t> NewestRecord() const;
    friend bool operator==(const MachineFiles&, const MachineFiles&) = default;
};

// The listing of the place, by machine id. A name that is not laid out as above is passed
// over, whatever it holds: it never becomes a path.
[[nodiscard]] std::map<std::string, MachineFiles> ReadListing(const std::vector<platform::TreeFile>& files);
