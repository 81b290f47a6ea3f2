#include "platform/Files.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <windows.h>

#include "platform/Paths.h"
#include "platform/common/PieceBuffer.h"
#include "platform/common/SystemError.h"
#include "platform/win32/Wide.h"

namespace platform {
namespace {

// FILETIME counts 100 ns units since 1601-01-01; the Unix epoch is this many units later.
constexpr std::int64_t UnixEpochInFileTime = 116444736000000000LL;

using detail::SystemError;

Error Win32Error(Action action, const std::string& path, DWORD code)
{
    return SystemError(action, path, static_cast<long>(code));
}

// A folder where a file belongs. Windows itself answers ERROR_ACCESS_DENIED there, which
// would tell the user something else.
Error FolderError(Action action, const std::string& path)
{
    Error folder = SystemError(action, path, ERROR_ACCESS_DENIED);
    folder.code = ErrorCode::IsFolder;
    return folder;
}

// Closes a handle when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    void Reset(HANDLE handle)
    {
        Close();
        handle_ = handle;
    }
    // Closes now; returns the error of a failed close, 0 otherwise.
    DWORD Close()
    {
        DWORD result = 0;
        if (Valid() && !::CloseHandle(handle_))
            result = ::GetLastError();
        handle_ = INVALID_HANDLE_VALUE;
        return result;
    }

private:
    HANDLE handle_;
};

HANDLE OpenForReading(const std::string& path)
{
    // Others may go on reading and writing; a copy reads what is there.
    return ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

bool IsFolder(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WriteAll(HANDLE file, const char* data, std::size_t size)
{
    while (size > 0) {
        const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!::WriteFile(file, data, chunk, &written, nullptr))
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// A temporary file beside the target that is removed unless it was renamed into place.
// Its failures name the target, the file the user knows.
class TemporaryFile {
public:
    Result<void> Create(const std::string& target)
    {
        target_ = target;
        static std::atomic<unsigned> counter{0};
        // ".<name>.quilpik-<unique>", the name cut short (never inside a UTF-8 character)
        // so that the temporary name stays within the 255 characters a name may have.
        std::string base = NameOf(target);
        if (base.size() > 200) {
            std::size_t cut = 200;
            while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
                --cut;
            base.resize(cut);
        }
        const std::string folder = FolderOf(target);
        DWORD code = 0;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const unsigned long long unique =
                (static_cast<unsigned long long>(::GetCurrentProcessId()) << 32) ^
                (::GetTickCount64() << 8) ^ counter++;
            std::string candidate = WithSlash(folder) + "." + base + ".quilpik-" + std::to_string(unique % 1000000000ULL);
            const HANDLE file = ::CreateFileW(WideFromUtf8(candidate).c_str(), GENERIC_WRITE, 0,
                                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                path_ = std::move(candidate);
                handle_.Reset(file);
                return Done();
            }
            code = ::GetLastError();
            if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS)
                break;
        }
        return Win32Error(Action::CreateTemporary, folder, code);
    }
    ~TemporaryFile()
    {
        handle_.Close();
        if (!path_.empty())
            ::DeleteFileW(WideFromUtf8(path_).c_str());
    }
    HANDLE Get() const { return handle_.Get(); }
    bool Finished() const { return !handle_.Valid(); }

    // Flushes and closes the file.
    Result<void> Finish()
    {
        if (!::FlushFileBuffers(handle_.Get()))
            return Win32Error(Action::Flush, target_, ::GetLastError());
        if (const DWORD code = handle_.Close(); code != 0)
            return Win32Error(Action::Write, target_, code);
        return Done();
    }

    // Renames the finished file over target, written through to the disk.
    Result<void> RenameOver(const std::string& target)
    {
        if (!::MoveFileExW(WideFromUtf8(path_).c_str(), WideFromUtf8(target).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return Win32Error(Action::Replace, target, ::GetLastError());
        path_.clear();
        return Done();
    }

private:
    std::string target_;
    std::string path_;
    Handle handle_;
};

// A folder at target is refused before any work: a file replacement never takes its place.
Result<void> TargetIsAcceptable(const std::string& target)
{
    if (IsFolder(target))
        return FolderError(Action::Replace, target);
    return Done();
}

std::optional<FILETIME> LastWriteFileTime(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(WideFromUtf8(path).c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    return data.ftLastWriteTime;
}

}  // namespace

struct CopyBatch::Written {
    std::string target;
    TemporaryFile temporary;
    bool renamed = false;
};

CopyBatch::CopyBatch() = default;

CopyBatch::~CopyBatch()
{
    FlushFolders();
}

bool FileExists(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
    return !path.empty() && attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path)
{
    return !path.empty() && IsFolder(path);
}

// A rename is written through to the disk as it happens (MOVEFILE_WRITE_THROUGH).
void FlushFolder(const std::string&) {}

Result<CopyBatch::Copy> CopyBatch::Write(const std::string& source, const std::string& target)
{
    Handle in(OpenForReading(source));
    if (!in.Valid())
        return Win32Error(Action::Open, source, ::GetLastError());
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(in.Get(), &info))
        return Win32Error(Action::Read, source, ::GetLastError());
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return FolderError(Action::Read, source);
    if (SameEntry(source, target))
        return FoundError(Action::Copy, target, ErrorCode::SameFile);
    if (auto acceptable = TargetIsAcceptable(target); !acceptable)
        return acceptable.error();

    auto written = std::make_unique<Written>();
    written->target = target;
    TemporaryFile& temporary = written->temporary;
    if (auto created = temporary.Create(target); !created)
        return created.error();
    std::vector<char> buffer(1 << 20);
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(in.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr))
            return Win32Error(Action::Read, source, ::GetLastError());
        if (got == 0)
            break;
        if (!WriteAll(temporary.Get(), buffer.data(), got))
            return Win32Error(Action::Copy, target, ::GetLastError());
    }
    // Set after the last write, which would otherwise move the time again.
    if (!::SetFileTime(temporary.Get(), nullptr, nullptr, &info.ftLastWriteTime))
        return Win32Error(Action::SetTime, target, ::GetLastError());
    copies_.push_back(std::move(written));
    return copies_.size() - 1;
}

Result<void> CopyBatch::Flush(Copy copy)
{
    Written& written = *copies_.at(copy);
    if (written.renamed || written.temporary.Finished())
        return Done();
    return written.temporary.Finish();
}

Result<void> CopyBatch::RenameIntoPlace(Copy copy)
{
    if (auto flushed = Flush(copy); !flushed)
        return flushed;
    Written& written = *copies_.at(copy);
    if (written.renamed)
        return Done();
    if (auto renamed = written.temporary.RenameOver(written.target); !renamed)
        return renamed;
    written.renamed = true;
    RenamedInto(FolderOf(written.target));
    return Done();
}

// The copy writes every byte: no clone, and a sparse file's holes are filled.
std::optional<std::uint64_t> CopyCost(const std::string& source, const std::string&)
{
    return FileSize(source);
}

bool MoveFileReplacing(const std::string& source, const std::string& target)
{
    // Opened for writing so that its data can be flushed; a link is opened, not followed.
    Handle file(::CreateFileW(WideFromUtf8(source).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file.Valid() || ::GetFileType(file.Get()) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(file.Get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        info.nNumberOfLinks != 1 || IsFolder(target) || SameEntry(source, target))
        return false;
    if (!::FlushFileBuffers(file.Get()) || file.Close() != 0)
        return false;
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails and changes nothing.
    return ::MoveFileExW(WideFromUtf8(source).c_str(), WideFromUtf8(target).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

Result<void> LinkFile(const std::string& existing, const std::string& newName)
{
    // A reparse point (a symbolic link) would get a second name of the link itself.
    const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(existing).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Win32Error(Action::Open, existing, ::GetLastError());
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
        return FoundError(Action::Open, existing,
                          (attributes & FILE_ATTRIBUTE_REPARSE_POINT) ? ErrorCode::IsLink : ErrorCode::NotAFile);
    if (!::CreateHardLinkW(WideFromUtf8(newName).c_str(), WideFromUtf8(existing).c_str(), nullptr))
        return Win32Error(Action::Write, newName, ::GetLastError());
    return Done();
}

Result<void> RemoveFile(const std::string& path)
{
    if (IsFolder(path))
        return FolderError(Action::Remove, path);
    if (!::DeleteFileW(WideFromUtf8(path).c_str())) {
        const DWORD code = ::GetLastError();
        if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND)
            return Win32Error(Action::Remove, path, code);
    }
    return Done();
}

std::optional<FileStamp> LastWriteStamp(const std::string& path)
{
    const auto time = LastWriteFileTime(path);
    if (!time)
        return std::nullopt;
    const std::int64_t units =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(time->dwHighDateTime) << 32) |
                                  time->dwLowDateTime) -
        UnixEpochInFileTime;
    // Floor division, so that a time before 1970 still has nanoseconds from 0 up.
    std::int64_t seconds = units / 10000000;
    std::int64_t rest = units % 10000000;
    if (rest < 0) {
        rest += 10000000;
        --seconds;
    }
    return FileStamp{seconds, rest * 100};
}

namespace {

// The time zone's rule for that day (daylight saving time or not), not today's offset as
// FileTimeToLocalFileTime would take.
std::optional<LocalTime> LocalTimeOf(const FILETIME& time)
{
    SYSTEMTIME universal, local;
    if (!::FileTimeToSystemTime(&time, &universal) ||
        !::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
        return std::nullopt;
    return LocalTime{local.wYear, local.wMonth,  local.wDay,
                     local.wHour, local.wMinute, local.wSecond};
}

}  // namespace

std::optional<LocalTime> LastWriteLocalTime(const std::string& path)
{
    const auto time = LastWriteFileTime(path);
    if (!time)
        return std::nullopt;
    return LocalTimeOf(*time);
}

std::optional<LocalTime> LocalTimeAt(std::int64_t unixSeconds)
{
    const auto units = static_cast<std::uint64_t>(unixSeconds * 10000000 + UnixEpochInFileTime);
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(units & 0xFFFFFFFFu);
    time.dwHighDateTime = static_cast<DWORD>(units >> 32);
    return LocalTimeOf(time);
}

Result<void> ReadInPieces(const std::string& path, const std::function<void(std::string_view piece)>& take,
                          std::uint64_t limit)
{
    Handle in(OpenForReading(path));
    if (!in.Valid())
        return Win32Error(Action::Open, path, ::GetLastError());
    // A device or a pipe is no file to read.
    if (::GetFileType(in.Get()) != FILE_TYPE_DISK)
        return FoundError(Action::Read, path, ErrorCode::NotAFile);
    LARGE_INTEGER size{};
    const bool sizeKnown = ::GetFileSizeEx(in.Get(), &size);
    if (sizeKnown && static_cast<std::uint64_t>(size.QuadPart) > limit)
        return FoundError(Action::Read, path, ErrorCode::TooLarge);
    const detail::PieceBuffer buffer(sizeKnown ? static_cast<std::uint64_t>(size.QuadPart) : limit);
    std::uint64_t total = 0;
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(in.Get(), buffer.Data(), static_cast<DWORD>(buffer.Size()), &got, nullptr))
            return Win32Error(Action::Read, path, ::GetLastError());
        if (got == 0)
            return Done();
        total += got;
        if (total > limit)  // it grew while being read
            return FoundError(Action::Read, path, ErrorCode::TooLarge);
        take(std::string_view(buffer.Data(), got));
    }
}

Result<void> WriteWholeFile(const std::string& path, std::string_view content)
{
    if (auto acceptable = TargetIsAcceptable(path); !acceptable)
        return acceptable;
    // A rename through the folder would get around a read-only file or another program's
    // lock on it.
    const HANDLE probe = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        ::CloseHandle(probe);
    } else if (const DWORD code = ::GetLastError(); code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) {
        return Win32Error(Action::Write, path, code);
    }
    TemporaryFile temporary;
    if (auto created = temporary.Create(path); !created)
        return created;
    if (!WriteAll(temporary.Get(), content.data(), content.size()))
        return Win32Error(Action::Write, path, ::GetLastError());
    if (auto finished = temporary.Finish(); !finished)
        return finished;
    return temporary.RenameOver(path);
}

std::string ExecutablePath()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size())
            return Utf8FromWide(std::wstring_view(buffer.data(), length));
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace platform
