#include "platform/Encoding.h"

#include <windows.h>

#include "platform/common/Cp932Homes.h"
#include "platform/win32/Wide.h"

namespace platform {
namespace {

constexpr UINT Cp932 = 932;
constexpr wchar_t Replacement = L'\xFFFD';

// The characters of bytes that are all valid, or nothing.
std::optional<std::wstring> Decode(std::string_view bytes)
{
    if (bytes.empty())
        return std::wstring();
    const int size = static_cast<int>(bytes.size());
    const int length =
        ::MultiByteToWideChar(Cp932, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(Cp932, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

std::string Utf8FromCp932(std::string_view bytes)
{
    if (const auto whole = Decode(bytes))
        return Utf8FromWide(*whole);
    // Character by character: a sequence that does not decode becomes one replacement for
    // its first byte, and the next byte (which may well start a valid character) goes on.
    std::wstring wide;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const bool lead = IsCp932LeadByte(static_cast<unsigned char>(bytes[i]));
        const std::size_t length = lead && i + 1 < bytes.size() ? 2 : 1;
        const auto character = lead && length == 1 ? std::nullopt : Decode(bytes.substr(i, length));
        if (character) {
            wide += *character;
            i += length;
        } else {
            wide += Replacement;
            ++i;
        }
    }
    return Utf8FromWide(wide);
}

std::optional<std::string> Cp932FromUtf8(std::string_view typed)
{
    if (typed.empty())
        return std::string();
    const std::string text = detail::WithCp932Homes(typed);
    // Strict UTF-8 (no overlong forms, no surrogates) or nothing.
    const int size = static_cast<int>(text.size());
    const int wideLength =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (wideLength <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), wideLength);

    // No best fit ("¥" would become "\"), and any character without a code refuses the text.
    BOOL usedDefault = FALSE;
    const int length = ::WideCharToMultiByte(Cp932, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength,
                                             nullptr, 0, nullptr, &usedDefault);
    if (length <= 0 || usedDefault)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(Cp932, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, bytes.data(),
                          length, nullptr, &usedDefault);
    if (usedDefault)
        return std::nullopt;
    // Only a character that comes back as itself is held by the code page.
    if (Decode(bytes) != wide)
        return std::nullopt;
    return bytes;
}

}  // namespace platform
