#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/SlotHistory.h"
#include "core/SlotTable.h"
#include "platform/Error.h"
#include "platform/ProfileFile.h"
#include "platform/Result.h"

// The section of a slot's name and comment: "P1" to "P8".
[[nodiscard]] inline std::string SlotSection(int slot) { return "P" + std::to_string(slot); }

// A name or comment from its bytes in code page 932, with the bytes kept where the text
// cannot give them back.
[[nodiscard]] StoredText TextFromStoredBytes(const std::string& bytes);
// A text's bytes in the settings file: as they were read, or the text in code page 932.
// Every text of a slot was either read (and kept when it cannot be encoded again) or passed
// CheckStorable, so the encoding cannot fail.
[[nodiscard]] std::string StoredBytes(const StoredText& text);

// The program's own section of the settings file, which the original program never reads:
// the history's limits, the Wine prefix that the user chose when the game was not found, and
// where and as what this machine syncs its slots with others.
inline constexpr const char* OwnSection = "QuilPik";
inline constexpr const char* HistoryVersionsKey = "HistoryVersions";
inline constexpr const char* HistoryBytesKey = "HistoryBytes";
inline constexpr const char* WinePrefixKey = "WinePrefix";
inline constexpr const char* SyncToKey = "SyncTo";
inline constexpr const char* DeviceNameKey = "DeviceName";

// The open settings file: names and comments by section and key, stored in code page 932
// as the Windows program stored them. A load reads the file once, a store reads and
// writes it once, whatever its size and however many values they take or give.
class SettingsFile {
public:
    // A value is read back with at most this many bytes of the file's encoding.
    static constexpr std::size_t MaxValueBytes = 2047;

    // The file as one read found it.
    class Contents {
    public:
        // False when the file is there but could not be taken in whole: it cannot be read, or
        // holds a NUL, bytes that are not code page 932, or a slot's value longer than a read
        // gives back. Storing into such a file unasked would change what the user never saw.
        [[nodiscard]] bool Whole() const { return whole_; }
        // Why a file that is there could not be read at all (a folder, a FIFO, a device).
        [[nodiscard]] const std::optional<platform::Error>& Unreadable() const { return unreadable_; }

        // The value as text, with the file's own bytes kept where the text cannot give them
        // back. Empty when the section or key is missing.
        [[nodiscard]] StoredText Text(const std::string& section, const std::string& key) const;
        // The value's bytes as the file holds them, whatever their length.
        [[nodiscard]] std::string Bytes(const std::string& section, const std::string& key) const;
        // The history's limits; each one missing or not a positive whole number is the default.
        [[nodiscard]] HistoryLimits Limits() const;

    private:
        friend class SettingsFile;
        platform::Profile profile_{std::string()};
        bool whole_ = true;
        std::optional<platform::Error> unreadable_;
    };

    void Open(const std::string& path) { path_ = path; }
    void Close() { path_.clear(); }
    [[nodiscard]] bool IsOpen() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }

    // A closed or missing file reads as empty, and so does one that cannot be read.
    [[nodiscard]] Contents Read() const;

    // A value to store, in the file's encoding.
    struct Entry {
        std::string section;
        std::string key;
        std::string bytes;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Stores the values in one replacement of the file, so the file holds either all of
    // them or none; each reads back as it was given. A file that is a link stays one: the
    // file it leads to is replaced. On failure (the system's refusal, or a closed file) the
    // file is left as it was, and a file that the values would not change is not written.
    [[nodiscard]] platform::Result<void> WriteStrings(const std::vector<Entry>& entries) const;

private:
    std::string path_;
};
