#pragma once

#include <string>
#include <string_view>

// Paths and texts are UTF-8 inside the program and UTF-16 at the Windows API.
namespace platform {

// Invalid UTF-8 comes out as U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
// Lone surrogates come out as U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

// The system's message for an error code (GetLastError()), in UTF-8, without the trailing
// line break; the code in numbers when the system has no text for it.
std::string SystemErrorText(unsigned long code);

}  // namespace platform
