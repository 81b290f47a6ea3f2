#include "platform/InstanceLock.h"

#include <functional>

#include <windows.h>

#include "platform/win32/Wide.h"

namespace platform {
namespace {

bool IsSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// The path of an open file or folder as the file system names it: links, junctions and
// substituted drives resolved, each name as it is stored. Empty when it cannot be told.
std::wstring FinalPath(const std::wstring& path)
{
    HANDLE handle = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
    if (length >= final.size()) {
        final.resize(length);
        length = ::GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()), 0);
    }
    ::CloseHandle(handle);
    final.resize(length < final.size() ? length : 0);
    return final;
}

// The folder as the file system identifies it, in one case: Windows finds a name under any
// case, so "C:\QP" and "c:\qp" are one folder and hold the same slots. A folder not made
// yet is named after its nearest existing parent and the names below it.
std::wstring FolderIdentity(const std::string& folder)
{
    const std::wstring given = WideFromUtf8(folder);
    std::wstring path(::GetFullPathNameW(given.c_str(), 0, nullptr, nullptr), L'\0');
    path.resize(::GetFullPathNameW(given.c_str(), static_cast<DWORD>(path.size()), path.data(), nullptr));
    if (path.empty())
        path = given;
    std::wstring below;
    for (;;) {
        while (path.size() > 1 && IsSeparator(path.back()) && path[path.size() - 2] != L':')
            path.pop_back();
        if (std::wstring final = FinalPath(path); !final.empty()) {
            if (IsSeparator(final.back()))
                final.pop_back();
            path = final;
            break;
        }
        const std::size_t cut = path.find_last_of(L"\\/");
        if (cut == std::wstring::npos || cut + 1 >= path.size())
            break;
        below = L'\\' + path.substr(cut + 1) + below;
        path.resize(cut + 1);
    }
    const std::wstring named = path + below;
    std::wstring identity(named.size(), L'\0');
    ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, named.data(), static_cast<int>(named.size()),
                    identity.data(), static_cast<int>(identity.size()), nullptr, nullptr, 0);
    return identity;
}

}  // namespace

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
    const std::wstring name = L"Local\\QuilPik-" + std::to_wstring(std::hash<std::wstring>{}(FolderIdentity(folder_)));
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

std::string InstanceLock::CallAddress() const
{
    return {};
}

}  // namespace platform
