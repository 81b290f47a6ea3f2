#pragma once

#include <string>
#include <vector>

// The section of a slot's name and comment: "P1" to "P8".
inline std::string SlotSection(int slot) { return "P" + std::to_string(slot); }

// The open settings file: names and comments by section and key, stored in code page 932
// as the Windows program stored them. Every read and write goes straight to the file.
class SettingsFile {
public:
    // A value is read back with at most this many bytes of the file's encoding.
    static constexpr std::size_t MaxValueBytes = 2047;

    void Open(const std::string& path) { path_ = path; }
    void Close() { path_.clear(); }
    bool IsOpen() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }

    // False when the file is there but could not be taken in whole: it cannot be read, or
    // holds a NUL, bytes that are not code page 932, or a slot's value longer than a read
    // gives back. Storing into such a file would change what the user never saw.
    bool ReadsWhole() const;

    // Empty when the section or key is missing or the file is closed.
    std::string ReadString(const std::string& section, const std::string& key) const;

    struct Entry {
        std::string section;
        std::string key;
        std::string value;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Stores the values in one replacement of the file, so the file holds either all of
    // them or none. False with the text "<path> に書き込めません" in *error (the system's
    // reason below it where the system refused) when any value cannot be stored; the file
    // is then left as it was.
    bool WriteStrings(const std::vector<Entry>& entries, std::string* error) const;

private:
    std::string path_;
};
