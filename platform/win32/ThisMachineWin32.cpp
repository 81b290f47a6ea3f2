#include "platform/ThisMachine.h"

#include <windows.h>

#include <iterator>

#include "platform/win32/Wide.h"

namespace platform {

std::string MachineName()
{
    wchar_t name[256] = {};
    DWORD size = static_cast<DWORD>(std::size(name));
    if (!::GetComputerNameExW(ComputerNamePhysicalDnsHostname, name, &size))
        return {};
    return Utf8FromWide(std::wstring_view(name, size));
}

// Windows keeps the MachineGuid in the registry's 64-bit view alone.
std::string MachineMark()
{
    wchar_t guid[64] = {};
    DWORD size = sizeof guid;
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", L"MachineGuid",
                       RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, guid, &size) == ERROR_SUCCESS &&
        guid[0] != L'\0')
        return Utf8FromWide(guid);
    return MachineName();
}

}  // namespace platform
