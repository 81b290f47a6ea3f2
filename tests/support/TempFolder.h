#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A fresh folder under the system's temporary folder, removed with everything in it when
// the object goes. Paths are handed out as UTF-8 strings, as the program uses them.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder itself, without a trailing separator.
    const std::string& Path() const { return path_; }
    // Path() + separator + relative ("a/b" works on every system).
    std::string operator/(std::string_view relative) const;

private:
    std::string path_;
};

std::filesystem::path FsPath(const std::string& utf8);

// A path written with "/" ("a/b") in the platform's own spelling.
std::string NativePath(std::string_view slashed);

// Writes content as the whole file, creating missing parent folders.
void WriteFile(const std::string& path, std::string_view content);
// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Content of the given size that differs from byte to byte, a different one for each seed.
std::string Pattern(std::size_t size, unsigned seed = 0);

// Sets a file's last-write time to a moment given in seconds (and nanoseconds) since the epoch.
void SetLastWriteTime(const std::string& path, long long seconds, long nanoseconds = 0);
