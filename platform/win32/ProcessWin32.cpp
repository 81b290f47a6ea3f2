#include "platform/Process.h"

#include <windows.h>

#include "platform/common/SystemError.h"
#include "platform/win32/Wide.h"

namespace platform {

struct ChildProcess::Native {
    HANDLE process = nullptr;
    HANDLE thread = nullptr;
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

// Windows runs the game itself: there is no Wine to fail.
StartTrouble ChildProcess::TroubleAtStart()
{
    return StartTrouble::None;
}

bool ChildProcess::EndedByCrash()
{
    DWORD code = 0;
    if (!HasEnded() || !::GetExitCodeProcess(native_->process, &code))
        return false;
    // The two top bits: the severity "error" of an NTSTATUS, the code of an unhandled exception.
    return (code & 0xC0000000u) == 0xC0000000u;
}

std::unique_ptr<ChildProcess> StartProgram(const std::string& path, Error* error,
                                           StartTrouble* trouble)
{
    if (trouble)
        *trouble = StartTrouble::None;
    if (path.empty()) {
        detail::Report(error, detail::SystemError(Action::Start, path, ERROR_FILE_NOT_FOUND));
        return nullptr;
    }
    // The path is the application name, so no part of it can be taken for another program
    // ("C:\Game Dir\JPvard.exe" never starts "C:\Game.exe"); the command line repeats it
    // quoted, as the program's own argv[0]. A path holds no '"', which Windows forbids.
    const std::wstring application = WideFromUtf8(path);
    std::wstring commandLine = L"\"" + application + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION information{};
    if (!::CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                          nullptr, nullptr, &startup, &information)) {
        detail::Report(error, detail::SystemError(Action::Start, path, static_cast<long>(::GetLastError())));
        return nullptr;
    }
    auto native = std::make_unique<ChildProcess::Native>();
    native->process = information.hProcess;
    native->thread = information.hThread;
    return std::make_unique<ChildProcess>(std::move(native));
}

}  // namespace platform
