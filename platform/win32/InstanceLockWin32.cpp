#include "platform/InstanceLock.h"

#include <functional>

#include <windows.h>

namespace platform {

// A named mutex of the user's session, named after the folder: the system removes it with
// the last process that holds it, also when that process is killed.
struct InstanceLock::Native {
    HANDLE mutex = nullptr;
    ~Native()
    {
        if (mutex)
            ::CloseHandle(mutex);
    }
};

InstanceLock::InstanceLock(std::string folder) : folder_(std::move(folder)), native_(std::make_unique<Native>()) {}

InstanceLock::~InstanceLock() = default;

InstanceLock::State InstanceLock::Take()
{
    // A mutex name may hold no backslash after its namespace, so the folder goes in as a hash.
    const std::wstring name = L"Local\\QuilPik-" + std::to_wstring(std::hash<std::string>{}(folder_));
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name.c_str());
    if (!mutex)
        return State::Unavailable;
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(mutex);
        return State::TakenByAnother;
    }
    native_->mutex = mutex;
    return State::Held;
}

}  // namespace platform
