#include "TempFolder.h"

#include <chrono>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "platform/Paths.h"

namespace fs = std::filesystem;

std::filesystem::path FsPath(const std::string& utf8)
{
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
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::permissions(FsPath(path_), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(FsPath(path_), ignored);
}

std::string TempFolder::operator/(std::string_view relative) const
{
    std::string result = path_ + platform::PathSeparator;
    for (char c : relative)
        result += c == '/' ? platform::PathSeparator : c;
    return result;
}

void WriteFile(const std::string& path, std::string_view content)
{
    const fs::path target = FsPath(path);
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

void SetLastWriteTime(const std::string& path, long long seconds, long nanoseconds)
{
    using namespace std::chrono;
    const auto since_epoch = duration_cast<fs::file_time_type::duration>(
        std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds));
    const auto moment =
        fs::file_time_type::clock::from_sys(sys_time<fs::file_time_type::duration>(since_epoch));
    fs::last_write_time(FsPath(path), moment);
}
