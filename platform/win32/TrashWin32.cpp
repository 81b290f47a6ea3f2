#include "platform/Trash.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/common/SystemError.h"
#include "platform/win32/Wide.h"

namespace platform {

// The shell's delete with undo puts the file into the Recycle Bin, without a window of
// its own: the program asks its own questions.
bool MoveToTrash(const std::string& path, Error* error)
{
    std::wstring wide = WideFromUtf8(path);
    // The shell wants a full path in a list that ends with two zeros.
    wchar_t full[MAX_PATH * 4];
    const DWORD length = ::GetFullPathNameW(wide.c_str(), MAX_PATH * 4, full, nullptr);
    if (length == 0 || length >= MAX_PATH * 4) {
        detail::Report(error, detail::SystemError(Action::Remove, path, ::GetLastError()));
        return false;
    }
    std::wstring list(full, length);
    list.push_back(L'\0');
    list.push_back(L'\0');

    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = list.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    const int result = ::SHFileOperationW(&operation);
    if (result != 0 || operation.fAnyOperationsAborted) {
        // SHFileOperation's own codes are no system error codes; the common ones are.
        const long code = result == 0 ? ERROR_CANCELLED : (result < 0x70 ? result : ERROR_ACCESS_DENIED);
        detail::Report(error, detail::SystemError(Action::Remove, path, code));
        return false;
    }
    return true;
}

// The shell tells nothing before it tries.
bool TrashCanTake(const std::string&)
{
    return true;
}

}  // namespace platform
