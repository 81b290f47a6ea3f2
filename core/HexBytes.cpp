/*
 * Writes bytes as hexadecimal text and reads them back, two digits to a byte.
 */
#include "core/HexBytes.h"

#include "core/WholeNumber.h"

std::string HexBytes(std::string_view bytes)
{
    if (bytes.empty())
        return "-";
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0xE3 would be negative and index outside Digits;
        // unsigned, it gives "e3".
        const auto byte = static_cast<unsigned char>(c);
        hex += Digits[byte >> 4];
        hex += Digits[byte & 0x0F];
    }
    return hex;
}

std::optional<std::string> BytesFromHex(std::string_view hex)
{
    if (hex == "-")
        return std::string();
    // Empty text is malformed, since no bytes are written as "-".
    if (hex.empty() || hex.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t at = 0; at < hex.size(); at += 2) {
        unsigned byte = 0;
        if (!ParseWhole(hex.substr(at, 2), byte, 16))
            return std::nullopt;
        // Two digits make at most 255, so the cast loses nothing.
        bytes += static_cast<char>(byte);
    }
    return bytes;
}
