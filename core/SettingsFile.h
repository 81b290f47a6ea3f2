#pragma once

#include <string>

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

    // Empty when the section or key is missing or the file is closed.
    std::string ReadString(const std::string& section, const std::string& key) const;

    // False with the text "<path> に書き込めません" in *error when the value cannot be stored.
    bool WriteString(const std::string& section, const std::string& key, const std::string& value,
                     std::string* error) const;

private:
    std::string path_;
};
