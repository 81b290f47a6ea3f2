#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <limits>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/Paths.h"
#include "platform/common/PieceBuffer.h"
#include "platform/common/SystemError.h"

namespace platform {
namespace {

using detail::SystemError;

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    void Reset(int fd)
    {
        Close();
        fd_ = fd;
    }
    // Closes now; returns the errno of a failed close, 0 otherwise.
    int Close()
    {
        int result = 0;
        if (fd_ >= 0 && ::close(fd_) != 0)
            result = errno;
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// Without blocking: a FIFO without a writer would hold the program before any window. Only
// a regular file is read, where the flag makes no difference.
int OpenForReading(const std::string& path, int moreFlags = 0)
{
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | moreFlags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A folder, a FIFO, a device or a socket is no file to read.
Result<void> IsRegularFile(const struct stat& info, const std::string& path)
{
    if (S_ISREG(info.st_mode))
        return Done();
    if (S_ISDIR(info.st_mode))
        return SystemError(Action::Read, path, EISDIR);
    return FoundError(Action::Read, path, ErrorCode::NotAFile);
}

// Writes all of data; false with errno set on failure.
bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Reads up to size bytes, retrying on EINTR; -1 with errno on failure, 0 at the end.
ssize_t ReadSome(int fd, char* data, std::size_t size)
{
    for (;;) {
        const ssize_t got = ::read(fd, data, size);
        if (got < 0 && errno == EINTR)
            continue;
        return got;
    }
}

// Copies the bytes of `in` from offset on, length of them or up to its end, to the same
// place in `out`; returns where it stopped, or -1 with errno set. The kernel copies without
// a trip through user space where it can.
class RangeCopier {
public:
    RangeCopier(int in, int out) : in_(in), out_(out) {}

    off_t Copy(off_t offset, off_t length)
    {
        while (length > 0) {
            const std::size_t chunk = static_cast<std::size_t>(std::min(length, off_t{1} << 30));
            const ssize_t copied = kernel_ ? InKernel(offset, chunk) : ThroughBuffer(offset, chunk);
            if (copied < 0) {
                if (errno == EINTR)
                    continue;
                if (kernel_ && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                                errno == EBADF || errno == EPERM || errno == ETXTBSY)) {
                    kernel_ = false;  // not for these files: through the buffer from here on
                    continue;
                }
                return -1;
            }
            if (copied == 0) {
                // The kernel says nothing more also for files it cannot copy (as in /proc):
                // only a read tells the end.
                if (!kernel_)
                    break;
                kernel_ = false;
                continue;
            }
            offset += copied;
            length -= copied;
        }
        return offset;
    }

private:
    ssize_t InKernel(off_t offset, std::size_t size)
    {
        off_t from = offset;
        off_t to = offset;
        return ::copy_file_range(in_, &from, out_, &to, size, 0);
    }
    ssize_t ThroughBuffer(off_t offset, std::size_t size)
    {
        buffer_.resize(1 << 20);
        const ssize_t got = ::pread(in_, buffer_.data(), std::min(size, buffer_.size()), offset);
        if (got <= 0)
            return got;
        for (ssize_t written = 0; written < got;) {
            const ssize_t now = ::pwrite(out_, buffer_.data() + written, static_cast<std::size_t>(got - written),
                                         offset + written);
            if (now == 0 || (now < 0 && errno != EINTR))
                return -1;
            written += std::max<ssize_t>(now, 0);
        }
        return got;
    }

    int in_;
    int out_;
    bool kernel_ = true;
    std::vector<char> buffer_;
};

// Copies the size bytes of `in` to the empty `out`; false with errno set.
bool CopyData(int in, int out, off_t size)
{
    // On a copy-on-write file system (Btrfs, XFS) the copy shares the data of the source,
    // which takes no time and no space; the source's later changes never reach it.
    // CopyCost makes the same trial.
    if (::ioctl(out, FICLONE, in) == 0)
        return true;
    // Only the pieces with data are copied: a sparse save's holes take no room in the copy
    // either, as CopyCost counts it.
    RangeCopier copier(in, out);
    for (off_t offset = 0; offset < size;) {
        off_t data = ::lseek(in, offset, SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            break;  // only a hole is left
        off_t hole = data < 0 ? size : ::lseek(in, data, SEEK_HOLE);
        if (data < 0 || hole < 0) {
            data = offset;  // holes that cannot be found are copied as data
            hole = size;
        }
        hole = std::min(hole, size);
        if (copier.Copy(data, hole - data) < 0)
            return false;
        offset = hole;
    }
    // What lies past the size told at the start (a file that grew, or one whose size the
    // system does not tell, as in /proc) is copied to its end.
    const off_t end = copier.Copy(size, std::numeric_limits<off_t>::max() - size);
    return end >= 0 && ::ftruncate(out, std::max(end, size)) == 0;
}

// A temporary file beside the target that is removed unless it was renamed into place.
// Its failures name the target, the file the user knows.
class TemporaryFile {
public:
    Result<void> Create(const std::string& target)
    {
        target_ = target;
        // ".<name>.quilpik-XXXXXX", the name cut short (never inside a UTF-8 character)
        // so that the temporary name stays within NAME_MAX where the target's name does.
        std::string base = NameOf(target);
        if (base.size() > 200) {
            std::size_t cut = 200;
            while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
                --cut;
            base.resize(cut);
        }
        path_ = WithSlash(FolderOf(target)) + "." + base + ".quilpik-XXXXXX";
        std::vector<char> name(path_.begin(), path_.end());
        name.push_back('\0');
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) {
            const int code = errno;
            path_.clear();
            return SystemError(Action::CreateTemporary, FolderOf(target), code);
        }
        path_.assign(name.data());
        fd_.Reset(fd);
        return Done();
    }
    ~TemporaryFile()
    {
        fd_.Close();
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    int Fd_() const { return fd_.Get(); }
    bool Finished() const { return !fd_.Valid(); }

    // Starts writing the file's data out, without waiting for it: the disk takes it while
    // other work goes on, and Finish then has less to wait for. Only a head start: where
    // the system will not, Finish writes it all.
    void StartWriteOut() { ::sync_file_range(fd_.Get(), 0, 0, SYNC_FILE_RANGE_WRITE); }

    // fsyncs and closes the file.
    Result<void> Finish()
    {
        if (::fsync(fd_.Get()) != 0)
            return SystemError(Action::Flush, target_, errno);
        if (const int code = fd_.Close(); code != 0)
            return SystemError(Action::Write, target_, code);
        return Done();
    }

    // Renames the finished file over target; flushing the folder is left to the caller.
    Result<void> RenameOver(const std::string& target)
    {
        if (::rename(path_.c_str(), target.c_str()) != 0)
            return SystemError(Action::Replace, target, errno);
        path_.clear();
        return Done();
    }

private:
    std::string target_;
    std::string path_;
    Fd fd_;
};

// Refuses a folder at target before any work: rename would fail with EISDIR or replace an
// empty folder, which a file replacement must never do.
Result<void> TargetIsAcceptable(const std::string& target)
{
    struct stat info;
    if (::lstat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return SystemError(Action::Replace, target, EISDIR);
    return Done();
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
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FolderExists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void FlushFolder(const std::string& folder)
{
    // Some file systems refuse fsync on a folder; that is no reason to call a replacement
    // failed, its rename has already happened.
    int fd;
    do {
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

Result<CopyBatch::Copy> CopyBatch::Write(const std::string& source, const std::string& target)
{
    Fd in(OpenForReading(source));
    if (!in.Valid())
        return SystemError(Action::Open, source, errno);
    struct stat info;
    if (::fstat(in.Get(), &info) != 0)
        return SystemError(Action::Read, source, errno);
    if (auto regular = IsRegularFile(info, source); !regular)
        return regular.error();
    // A link at target is replaced like any file, also one that leads to the source.
    struct stat existing;
    if (::lstat(target.c_str(), &existing) == 0 && existing.st_dev == info.st_dev && existing.st_ino == info.st_ino)
        return FoundError(Action::Copy, target, ErrorCode::SameFile);
    if (auto acceptable = TargetIsAcceptable(target); !acceptable)
        return acceptable.error();

    auto written = std::make_unique<Written>();
    written->target = target;
    TemporaryFile& temporary = written->temporary;
    if (auto created = temporary.Create(target); !created)
        return created.error();
    if (!CopyData(in.Get(), temporary.Fd_(), info.st_size))
        return SystemError(Action::Copy, target, errno);
    // The mode of the source, as far as the umask of a new file would allow; a failure
    // here leaves mkstemp's 0600, which is no reason to fail the copy.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(temporary.Fd_(), (info.st_mode & 07777 & ~mask) | S_IRUSR | S_IWUSR);

    const struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
    if (::futimens(temporary.Fd_(), times) != 0)
        return SystemError(Action::SetTime, target, errno);
    temporary.StartWriteOut();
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

std::optional<std::uint64_t> CopyCost(const std::string& source, const std::string& folder)
{
    Fd in(OpenForReading(source));
    struct stat info;
    if (!in.Valid() || ::fstat(in.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    // Whether the copy will be a clone only a clone can tell; a trial one takes no room and
    // hardly any time, and goes at once.
    TemporaryFile trial;
    if (trial.Create(WithSlash(folder) + NameOf(source)) && ::ioctl(trial.Fd_(), FICLONE, in.Get()) == 0)
        return 0;
    return static_cast<std::uint64_t>(info.st_blocks) * 512;
}

bool MoveFileReplacing(const std::string& source, const std::string& target)
{
    // A link is not moved: opening it fails.
    Fd in(OpenForReading(source, O_NOFOLLOW));
    struct stat info;
    if (!in.Valid() || ::fstat(in.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1)
        return false;
    struct stat folder;
    if (::stat(FolderOf(target).c_str(), &folder) != 0 || folder.st_dev != info.st_dev)
        return false;
    struct stat existing;
    if (!TargetIsAcceptable(target) ||
        (::lstat(target.c_str(), &existing) == 0 && existing.st_dev == info.st_dev && existing.st_ino == info.st_ino))
        return false;
    // What the writer left in the cache reaches the disk before the name points to it.
    if (::fsync(in.Get()) != 0 || ::rename(source.c_str(), target.c_str()) != 0)
        return false;
    FlushFolder(FolderOf(target));
    if (FolderOf(source) != FolderOf(target))
        FlushFolder(FolderOf(source));
    return true;
}

Result<void> LinkFile(const std::string& existing, const std::string& newName)
{
    // link() gives a symbolic link itself a second name, which would lead wherever it leads.
    struct stat info;
    if (::lstat(existing.c_str(), &info) != 0)
        return SystemError(Action::Open, existing, errno);
    if (!S_ISREG(info.st_mode))
        return FoundError(Action::Open, existing, S_ISLNK(info.st_mode) ? ErrorCode::IsLink : ErrorCode::NotAFile);
    if (::link(existing.c_str(), newName.c_str()) != 0)
        return SystemError(Action::Write, newName, errno);
    return Done();
}

Result<void> RemoveFile(const std::string& path)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return SystemError(Action::Remove, path, EISDIR);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return SystemError(Action::Remove, path, errno);
    return Done();
}

std::optional<FileStamp> LastWriteStamp(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileStamp{static_cast<std::int64_t>(info.st_mtim.tv_sec),
                     static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

std::optional<LocalTime> LastWriteLocalTime(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return LocalTimeAt(static_cast<std::int64_t>(info.st_mtim.tv_sec));
}

std::optional<LocalTime> LocalTimeAt(std::int64_t unixSeconds)
{
    const time_t seconds = static_cast<time_t>(unixSeconds);
    struct tm local;
    if (::localtime_r(&seconds, &local) == nullptr)
        return std::nullopt;
    return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour,        local.tm_min,     local.tm_sec};
}

Result<void> ReadInPieces(const std::string& path, const std::function<void(std::string_view piece)>& take,
                          std::uint64_t limit)
{
    Fd in(OpenForReading(path));
    if (!in.Valid())
        return SystemError(Action::Open, path, errno);
    struct stat info;
    if (::fstat(in.Get(), &info) != 0)
        return SystemError(Action::Read, path, errno);
    if (auto regular = IsRegularFile(info, path); !regular)
        return regular;
    if (static_cast<std::uintmax_t>(info.st_size) > limit)
        return FoundError(Action::Read, path, ErrorCode::TooLarge);
    const detail::PieceBuffer buffer(static_cast<std::uint64_t>(info.st_size));
    std::uint64_t total = 0;
    for (;;) {
        const ssize_t got = ReadSome(in.Get(), buffer.Data(), buffer.Size());
        if (got < 0)
            return SystemError(Action::Read, path, errno);
        if (got == 0)
            return Done();
        total += static_cast<std::uint64_t>(got);
        if (total > limit)  // it grew while being read
            return FoundError(Action::Read, path, ErrorCode::TooLarge);
        take(std::string_view(buffer.Data(), static_cast<std::size_t>(got)));
    }
}

Result<void> WriteWholeFile(const std::string& path, std::string_view content)
{
    if (auto acceptable = TargetIsAcceptable(path); !acceptable)
        return acceptable;
    // A rename through the folder would get around a file that this user may not write.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
        return SystemError(Action::Write, path, errno);
    // Keep the mode of a file that is there (a new one gets the usual 0666 & ~umask).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode_t mode = 0666 & ~mask;
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        mode = info.st_mode & 07777;

    TemporaryFile temporary;
    if (auto created = temporary.Create(path); !created)
        return created;
    if (!WriteAll(temporary.Fd_(), content.data(), content.size()))
        return SystemError(Action::Write, path, errno);
    ::fchmod(temporary.Fd_(), mode | S_IRUSR | S_IWUSR);
    if (auto finished = temporary.Finish(); !finished)
        return finished;
    if (auto renamed = temporary.RenameOver(path); !renamed)
        return renamed;
    FlushFolder(FolderOf(path));
    return Done();
}

std::string ExecutablePath()
{
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace platform
