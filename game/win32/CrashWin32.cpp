#include "Crash.h"

#include <windows.h>

// The status an unhandled access violation ends a program with, without the crash dialog
// that Wine's debugger would put up.
void Crash()
{
    ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(EXCEPTION_ACCESS_VIOLATION));
    ::ExitProcess(static_cast<UINT>(EXCEPTION_ACCESS_VIOLATION));
}
