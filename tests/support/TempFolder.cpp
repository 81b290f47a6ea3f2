/*
 * Gives tests a folder of their own on disk and the file helpers to fill it. Paths travel as UTF-8
 * strings and become fs::path through FsPath just before a file system call. The helpers report a
 * failed write or time change through gtest's ASSERT macros, which end the helper but not the test
 * that called it.
 */
#include "TempFolder.h"

#include <chrono>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "platform/Paths.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

std::filesystem::path FsPath(const std::string& utf8)
{
    // A path built from char8_t is read as UTF-8 everywhere; from plain char, Windows would use
    // its own code page.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

static std::string Utf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TempFolder::TempFolder()
{
    std::random_device random;
    for (;;) {
        const fs::path candidate =
            fs::temp_directory_path() / ("quilpik-test-" + std::to_string(random()));
        // False means the name is taken, so another number is tried; a real failure throws and
        // ends the loop.
        if (fs::create_directory(candidate)) {
            path_ = Utf8(candidate);
            return;
        }
    }
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Tests make folders read-only; give the rights back so that everything can go.
    for (auto it = fs::recursive_directory_iterator(FsPath(path_), ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // The rights are given before the iterator steps into the folder. Links are left alone,
        // since the change would reach their targets outside.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::permissions(FsPath(path_), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(FsPath(path_), ignored);
}

std::string TempFolder::operator/(std::string_view relative) const
{
    return path_ + platform::PathSeparator + NativePath(relative);
}

std::string NativePath(std::string_view slashed)
{
    std::string result;
    for (char c : slashed)
        result += c == '/' ? platform::PathSeparator : c;
    return result;
}

void WriteFile(const std::string& path, std::string_view content)
{
    const fs::path target = FsPath(path);
    // A bare file name has no parent to make.
    if (target.has_parent_path())
        fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(FsPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Pattern(std::size_t size, unsigned seed)
{
    std::string content(size, '\0');
    // Unsigned arithmetic wraps, so a seed gives the same bytes each time. Seed 0 starts at 12345;
    // the first step gives 3554416254, and bits 16 to 23 of that are 0xDC, the first byte.
    unsigned value = seed * 2654435761u + 12345u;
    for (char& c : content) {
        value = value * 1103515245u + 12345u;
        c = static_cast<char>(value >> 16);
    }
    return content;
}

#ifdef _WIN32
// libstdc++ sets file times through _wutime on Windows, which keeps only whole seconds.
void SetLastWriteTime(const std::string& path, long long seconds, long nanoseconds)
{
    const std::wstring wide = FsPath(path).wstring();
    const HANDLE file = CreateFileW(wide.c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "cannot open " << path;
    // 100 ns units since 1601; finer parts of the time are dropped, as Windows keeps none.
    const unsigned long long units =
        116444736000000000ULL + static_cast<unsigned long long>(seconds) * 10000000ULL +
        static_cast<unsigned long long>(nanoseconds) / 100;
    // One second and 250 ns after the epoch make 116444736010000002 units, split here into low and
    // high halves.
    const FILETIME time{static_cast<DWORD>(units), static_cast<DWORD>(units >> 32)};
    const BOOL set = SetFileTime(file, nullptr, nullptr, &time);
    // Closed before the check, because a failed ASSERT returns at once and would leave the handle
    // open.
    CloseHandle(file);
    ASSERT_TRUE(set) << "cannot set the last-write time of " << path;
}
#else
void SetLastWriteTime(const std::string& path, long long seconds, long nanoseconds)
{
    using namespace std::chrono;
    const auto since_epoch = duration_cast<fs::file_time_type::duration>(
        std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds));
    // The file clock may count from another epoch than the system clock, so the moment is
    // converted and not just recast.
    const auto moment =
        fs::file_time_type::clock::from_sys(sys_time<fs::file_time_type::duration>(since_epoch));
    fs::last_write_time(FsPath(path), moment);
}
#endif
