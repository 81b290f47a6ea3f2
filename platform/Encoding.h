#pragma once

#include <optional>
#include <string>
#include <string_view>

// Code page 932 (Shift-JIS as Windows writes it), the encoding of the settings files.
namespace platform {

// Bytes that cannot be decoded come out as U+FFFD, one per byte.
[[nodiscard]] std::string Utf8FromCp932(std::string_view bytes);

// Empty when the text holds a character that code page 932 cannot hold.
[[nodiscard]] std::optional<std::string> Cp932FromUtf8(std::string_view text);

// The first byte of a double-byte character; the next byte belongs to it.
constexpr bool IsCp932LeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace platform
