// A tiny program for the process tests: it leaves "<its own file name>.ran" beside itself,
// so a test can tell which of several executables was started, with the arguments it got
// after its own name, in UTF-8, one a line. Named "status-XXXXXXXX.exe" it then ends with
// that exit code (hexadecimal), as a crashed program ends with its exception's code.
#include <cwchar>
#include <string>

#include <windows.h>
#include <shellapi.h>

int main()
{
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    if (length == 0 || length >= MAX_PATH * 4)
        return 1;
    std::string arguments;
    int count = 0;
    if (wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) {
            const int size = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
            std::string argument(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
            WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, argument.data(), size, nullptr, nullptr);
            arguments += argument + "\n";
        }
        LocalFree(argv);
    }
    const std::wstring mark = std::wstring(path, length) + L".ran";
    const HANDLE file = CreateFileW(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    WriteFile(file, arguments.data(), static_cast<DWORD>(arguments.size()), &written, nullptr);
    CloseHandle(file);
    const std::wstring name = std::wstring(path, length);
    const auto status = name.rfind(L"status-");
    if (status != std::wstring::npos)
        ExitProcess(static_cast<UINT>(std::wcstoul(name.c_str() + status + 7, nullptr, 16)));
    return 0;
}
