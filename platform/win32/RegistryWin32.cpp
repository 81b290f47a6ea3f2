#include "platform/Registry.h"

#include <vector>

#include <windows.h>

#include "platform/win32/Wide.h"

namespace platform {

Result<RegistryString> ReadLocalMachineString(const WinePrefix&, const std::string& subkey,
                                              const std::string& valueName)
{
    RegistryString result;
    // Read only, and in the 32-bit view: the game is a 32-bit program, so a 64-bit Windows
    // keeps its key under Wow6432Node.
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, WideFromUtf8(subkey).c_str(), 0,
                        KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS)
        return result;
    result.keyExists = true;

    const std::wstring name = WideFromUtf8(valueName);
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD type = 0;
        DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        const LSTATUS status = ::RegQueryValueExW(key, name.c_str(), nullptr, &type,
                                                  reinterpret_cast<BYTE*>(buffer.data()), &size);
        if (status == ERROR_MORE_DATA) {
            buffer.resize(size / sizeof(wchar_t) + 1);
            continue;
        }
        if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
            // The data need not end in a NUL, and may hold one early: up to the first.
            std::wstring_view text(buffer.data(), size / sizeof(wchar_t));
            text = text.substr(0, text.find(L'\0'));
            result.state = RegistryString::State::Found;
            result.value = Utf8FromWide(text);
        } else if (status == ERROR_SUCCESS) {
            result.state = RegistryString::State::NotString;
        } else {
            result.state = RegistryString::State::Missing;
        }
        break;
    }
    ::RegCloseKey(key);
    return result;
}

Result<std::string> NativePathFromWindowsPath(const WinePrefix&, const std::string& windowsPath)
{
    return windowsPath;
}

}  // namespace platform
