// A tiny program for the process tests: it leaves "<its own file name>.ran" beside itself,
// so a test can tell which of several executables was started. Named "status-XXXXXXXX.exe"
// it then ends with that exit code (hexadecimal), as a crashed program ends with its
// exception's code.
#include <cwchar>
#include <string>

#include <windows.h>

int main()
{
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    if (length == 0 || length >= MAX_PATH * 4)
        return 1;
    const std::wstring mark = std::wstring(path, length) + L".ran";
    const HANDLE file = CreateFileW(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    CloseHandle(file);
    const std::wstring name = std::wstring(path, length);
    const auto status = name.rfind(L"status-");
    if (status != std::wstring::npos)
        ExitProcess(static_cast<UINT>(std::wcstoul(name.c_str() + status + 7, nullptr, 16)));
    return 0;
}
