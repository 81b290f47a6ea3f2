/*
 * Runs a program to its end without a console window and collects its output, its errors and its
 * exit status. RunCommand finds the program, starts it with NUL as input and a pipe for each
 * stream, then waits while two threads drain the pipes, so that a full pipe does not stall the
 * program. The calling thread enforces the time limit and the readers the size limit; both end the
 * program with TerminateProcess, and which error to return is decided only after the readers are
 * joined.
 */
#include "platform/CommandRun.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Files.h"
#include "platform/common/SearchFolders.h"
#include "platform/common/SystemError.h"
#include "platform/win32/Wide.h"

namespace platform {
namespace {

// How long a wait lasts at most before CommandLimits::meanwhile is called again.
constexpr long long MeanwhileMs = 30;

// Owns one Windows handle. Null and INVALID_HANDLE_VALUE both count as empty, because CreateFileW
// reports failure with the second.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return handle_; }
    // Writing through this pointer does not close a handle already held, so it belongs on an empty
    // Handle only.
    HANDLE* Out() { return &handle_; }
    void Close()
    {
        if (handle_ && handle_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle_);
        // Makes a second Close do nothing, so RunCommand can close early and leave the rest to the
        // destructor.
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

// The read end stays in this process; the write end is inherited by the program alone.
[[nodiscard]] bool OpenPipe(Handle& read, Handle& write)
{
    // CreatePipe applies this to both ends, which is why the read end has its inherit flag taken
    // off afterwards.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreatePipe(read.Out(), write.Out(), &inheritable, 0) &&
           ::SetHandleInformation(read.Get(), HANDLE_FLAG_INHERIT, 0);
}

// Drains a pipe into text until the program closes it; past the limit the program is ended.
void Drain(HANDLE pipe, std::string& text, std::size_t limit, HANDLE process, std::atomic<bool>& tooMuch)
{
    char buffer[65536];
    DWORD got = 0;
    // ReadFile fails with a broken pipe once the last write end is closed; that is the normal way
    // out of this loop.
    while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        text.append(buffer, got);
        // Checked after the append, so text can pass the limit by up to one buffer: with a limit
        // of 100000, two full reads leave 131072 bytes.
        if (text.size() > limit) {
            tooMuch = true;
            ::TerminateProcess(process, 1);
            return;
        }
    }
}

std::wstring EnvironmentVariable(const wchar_t* name)
{
    // Without a buffer the call returns the size including the final null, 6 for a value of 5
    // characters; the second call returns 5, and the resize cuts the null off. Unset gives an
    // empty string.
    const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    value.resize(::GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

bool HasExtension(const std::string& name)
{
    const auto dot = name.rfind('.');
    // A dot followed by a slash belongs to a folder: "tools.v2\run" has no extension and so gets
    // ".exe".
    return dot != std::string::npos && name.find_first_of("\\/", dot) == std::string::npos;
}

}  // namespace

std::optional<std::string> FindProgram(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    const std::string file = HasExtension(name) ? name : name + ".exe";
    // A name with a slash or a colon is a path and is checked just where it points, without the
    // PATH.
    if (name.find_first_of("\\/:") != std::string::npos)
        return FileExists(file) ? std::optional(file) : std::nullopt;
    // CreateProcess would look in the working folder first: only the PATH is searched here.
    for (const std::string& folder : detail::SearchFolders(Utf8FromWide(EnvironmentVariable(L"PATH")), ';')) {
        const char last = folder.back();
        const std::string candidate = folder + (last == '\\' || last == '/' ? "" : "\\") + file;
        if (FileExists(candidate))
            return candidate;
    }
    return std::nullopt;
}

Result<CommandOutput> RunCommand(const std::vector<std::string>& arguments, const CommandLimits& limits)
{
    // An empty argument list becomes an empty name, which FindProgram refuses, so it ends as
    // NotFound.
    const std::string name = arguments.empty() ? std::string() : arguments.front();
    const auto program = FindProgram(name);
    if (!program)
        return FoundError(Action::Start, name, ErrorCode::NotFound);

    Handle outputRead, outputWrite, errorsRead, errorsWrite;
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // NUL gives the program end of file at once, so it cannot sit waiting for input.
    Handle input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0,
                               nullptr));
    if (input.Get() == INVALID_HANDLE_VALUE || !OpenPipe(outputRead, outputWrite) || !OpenPipe(errorsRead, errorsWrite))
        return detail::SystemError(Action::Start, name, static_cast<long>(::GetLastError()));

    // Only these three handles go to the program, whatever else this process has made inheritable.
    HANDLE inherited[] = {input.Get(), outputWrite.Get(), errorsWrite.Get()};
    // The first call is expected to fail and only reports how many bytes the list needs. The list
    // keeps a pointer to the inherited array, so both that array and listMemory must live until
    // the list is deleted.
    SIZE_T listSize = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
    std::string listMemory(listSize, '\0');
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listMemory.data());
    if (!::InitializeProcThreadAttributeList(list, 1, 0, &listSize) ||
        !::UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof inherited, nullptr,
                                     nullptr))
        return detail::SystemError(Action::Start, name, static_cast<long>(::GetLastError()));
    STARTUPINFOEXW startup{};
    // The size of the extended structure, which together with EXTENDED_STARTUPINFO_PRESENT makes
    // CreateProcessW read the attribute list.
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input.Get();
    startup.StartupInfo.hStdOutput = outputWrite.Get();
    startup.StartupInfo.hStdError = errorsWrite.Get();
    startup.lpAttributeList = list;

    // CreateProcessW may write into its command line, so it needs a modifiable buffer.
    std::wstring commandLine = WideFromUtf8(WindowsCommandLine(arguments));
    PROCESS_INFORMATION started{};
    // The found path is passed as the application name, so Windows makes no search of its own.
    // Inheritance must be TRUE for the handle list to work.
    const BOOL created = ::CreateProcessW(WideFromUtf8(*program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                          EXTENDED_STARTUPINFO_PRESENT | CREATE_NO_WINDOW, nullptr, nullptr,
                                          &startup.StartupInfo, &started);
    // Kept before the list is deleted, since a later call may replace the last error.
    const DWORD startError = ::GetLastError();
    ::DeleteProcThreadAttributeList(list);
    if (!created)
        return detail::SystemError(Action::Start, name, static_cast<long>(startError));
    Handle process(started.hProcess);
    Handle thread(started.hThread);
    input.Close();
    // While this process holds a write end, the pipe does not report its end and joining the
    // readers would hang.
    outputWrite.Close();
    errorsWrite.Close();

    CommandOutput result;
    std::atomic<bool> tooMuch = false;
    // Each reader fills its own string; tooMuch is the one value both may write, hence atomic.
    // Both use locals by reference and must be joined before returning.
    std::thread outputReader(
        [&] { Drain(outputRead.Get(), result.output, limits.outputBytes, process.Get(), tooMuch); });
    std::thread errorsReader(
        [&] { Drain(errorsRead.Get(), result.errors, limits.outputBytes, process.Get(), tooMuch); });
    const auto deadline = std::chrono::steady_clock::now() + limits.time;
    bool timedOut = false;
    for (;;) {
        // Held at 0 or above, because a negative wait would turn into a huge DWORD.
        const long long left = std::max<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count(), 0);
        // With 100 ms left and a meanwhile to call, the wait is 30 ms and the loop goes on; with
        // 20 ms left it is 20, equal to left, so running out means the deadline has come.
        const long long wait = limits.meanwhile ? std::min(left, MeanwhileMs) : left;
        if (::WaitForSingleObject(process.Get(), static_cast<DWORD>(wait)) != WAIT_TIMEOUT)
            break;
        if (wait == left) {
            timedOut = true;
            break;
        }
        limits.meanwhile();
    }
    // TerminateProcess returns before the process is gone; the endless wait after it makes the
    // exit status final.
    if (timedOut)
        ::TerminateProcess(process.Get(), 1);
    ::WaitForSingleObject(process.Get(), INFINITE);
    // The program's end closed its ends of the pipes: the readers take what is left and end.
    outputReader.join();
    errorsReader.join();
    DWORD status = 0;
    ::GetExitCodeProcess(process.Get(), &status);
    result.exitStatus = static_cast<int>(status);
    // When both limits were hit, the time limit is the one reported.
    if (timedOut)
        return FoundError(Action::Run, name, ErrorCode::TimedOut);
    if (tooMuch)
        return FoundError(Action::Run, name, ErrorCode::TooLarge);
    // A nonzero exit status is still a result, for the caller to judge.
    return result;
}

}  // namespace platform
