#include "platform/Process.h"

#include <windows.h>

#include <algorithm>

#include "platform/common/SystemError.h"
#include "platform/win32/DroppedStart.h"
#include "platform/win32/Wide.h"

namespace platform {

struct ChildProcess::Native {
    HANDLE process = nullptr;
    HANDLE thread = nullptr;
    bool startsTheGame = false;  // a launcher's command
};

ChildProcess::ChildProcess(std::unique_ptr<Native> native) : native_(std::move(native)) {}

// Closing the handles leaves the program running.
ChildProcess::~ChildProcess()
{
    if (!native_)
        return;
    if (native_->thread)
        ::CloseHandle(native_->thread);
    if (native_->process)
        ::CloseHandle(native_->process);
}

std::intptr_t ChildProcess::WaitHandle() const
{
    return reinterpret_cast<std::intptr_t>(native_->process);
}

bool ChildProcess::HasEnded()
{
    return ::WaitForSingleObject(native_->process, 0) != WAIT_TIMEOUT;
}

void ChildProcess::WaitUntilEnded()
{
    ::WaitForSingleObject(native_->process, INFINITE);
}

bool ChildProcess::WaitUntilEnded(int milliseconds)
{
    return ::WaitForSingleObject(native_->process, static_cast<DWORD>(milliseconds)) != WAIT_TIMEOUT;
}

// Windows runs the game itself: there is no Wine to fail.
std::optional<Error> ChildProcess::FailureAtStart()
{
    return std::nullopt;
}

bool ChildProcess::EndedByCrash()
{
    DWORD code = 0;
    if (!HasEnded() || !::GetExitCodeProcess(native_->process, &code))
        return false;
    // The two top bits: the severity "error" of an NTSTATUS, the code of an unhandled exception.
    return (code & 0xC0000000u) == 0xC0000000u;
}

bool ChildProcess::StartsTheGame() const
{
    return native_->startsTheGame;
}

namespace {

// The argument as the C runtime's parsing of a command line gives it back: in quotes when it
// is empty or holds a space, tab or quote; a quote escaped, and so are the backslashes right
// before a quote or the closing quote.
std::wstring Quoted(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos)
        return argument;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(2 * backslashes, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

// Starts the application with the command line, again where Wine dropped the start.
Result<std::unique_ptr<ChildProcess>> Start(const std::string& path, std::wstring commandLine, bool startsTheGame)
{
    const std::wstring application = WideFromUtf8(path);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION information{};
    const unsigned long error = StartPastDroppedStarts([&]() -> unsigned long {
        return ::CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                nullptr, nullptr, &startup, &information)
                   ? ERROR_SUCCESS
                   : ::GetLastError();
    });
    if (error != ERROR_SUCCESS)
        return detail::SystemError(Action::Start, path, static_cast<long>(error));
    auto native = std::make_unique<ChildProcess::Native>();
    native->process = information.hProcess;
    native->thread = information.hThread;
    native->startsTheGame = startsTheGame;
    return std::make_unique<ChildProcess>(std::move(native));
}

}  // namespace

Result<std::unique_ptr<ChildProcess>> StartProgram(const WinePrefix&, const std::string& path)
{
    if (path.empty())
        return detail::SystemError(Action::Start, path, ERROR_FILE_NOT_FOUND);
    // The path is the application name, so no part of it can be taken for another program
    // ("C:\Game Dir\JPvard.exe" never starts "C:\Game.exe"); the command line repeats it
    // quoted, as the program's own argv[0]. A path holds no '"', which Windows forbids.
    return Start(path, L"\"" + WideFromUtf8(path) + L"\"", false);
}

// Not SearchPathW, which looks in the program's folder and the system's folders first: a
// launcher's command is looked for in the PATH alone, as a shell looks for it.
Result<std::string> FindCommand(const std::string& name)
{
    const std::wstring wide = WideFromUtf8(name);
    if (wide.empty())
        return detail::SystemError(Action::Start, name, ERROR_FILE_NOT_FOUND);
    const auto lastPart = wide.find_last_of(L"\\/:");
    const bool hasFolder = lastPart != std::wstring::npos;
    const bool hasExtension = wide.find(L'.', hasFolder ? lastPart + 1 : 0) != std::wstring::npos;
    const std::wstring file = hasExtension ? wide : wide + L".exe";
    auto isProgram = [](const std::wstring& candidate) {
        const DWORD attributes = ::GetFileAttributesW(candidate.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    };
    if (hasFolder) {
        if (isProgram(file))
            return Utf8FromWide(file);
    } else {
        const DWORD size = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
        std::wstring path(size, L'\0');
        path.resize(::GetEnvironmentVariableW(L"PATH", path.data(), size));
        for (std::size_t start = 0; start <= path.size();) {
            const std::size_t end = std::min(path.find(L';', start), path.size());
            std::wstring folder = path.substr(start, end - start);
            start = end + 1;
            if (folder.empty())
                continue;
            if (folder.back() != L'\\' && folder.back() != L'/')
                folder.push_back(L'\\');
            if (isProgram(folder + file))
                return Utf8FromWide(folder + file);
        }
    }
    return detail::SystemError(Action::Start, name, ERROR_FILE_NOT_FOUND);
}

Result<std::unique_ptr<ChildProcess>> StartCommand(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return detail::SystemError(Action::Start, "", ERROR_FILE_NOT_FOUND);
    const auto program = FindCommand(arguments[0]);
    if (!program)
        return program.error();
    std::wstring commandLine;
    for (const std::string& argument : arguments)
        commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(WideFromUtf8(argument));
    return Start(*program, commandLine, true);
}

}  // namespace platform
