#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/SlotTable.h"
#include "platform/Error.h"

// The section of a slot's name and comment: "P1" to "P8".
[[nodiscard]] inline std::string SlotSection(int slot) { return "P" + std::to_string(slot); }

// The open settings file: names and comments by section and key, stored in code page 932
// as the Windows program stored them. Every read and write goes straight to the file.
class SettingsFile {
public:
    // A value is read back with at most this many bytes of the file's encoding.
    static constexpr std::size_t MaxValueBytes = 2047;

    void Open(const std::string& path) { path_ = path; }
    void Close() { path_.clear(); }
    [[nodiscard]] bool IsOpen() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }

    // False when the file is there but could not be taken in whole: it cannot be read, or
    // holds a NUL, bytes that are not code page 932, or a slot's value longer than a read
    // gives back. Storing into such a file unasked would change what the user never saw.
    [[nodiscard]] bool ReadsWhole() const;

    // The value as text, with the file's own bytes kept where the text cannot give them
    // back. Empty when the section or key is missing or the file is closed.
    [[nodiscard]] StoredText ReadText(const std::string& section, const std::string& key) const;

    // A value to store, in the file's encoding.
    struct Entry {
        std::string section;
        std::string key;
        std::string bytes;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Why the file could not be stored into: closed, or refused by the system (its reason).
    struct WriteFailure {
        std::string path;
        std::optional<platform::Error> cause;
    };

    // Stores the values in one replacement of the file, so the file holds either all of
    // them or none. On failure the file is left as it was.
    [[nodiscard]] std::optional<WriteFailure> WriteStrings(const std::vector<Entry>& entries) const;

private:
    std::string path_;
};
