#pragma once

#include <optional>
#include <string>
#include <string_view>

// Bytes as lower-case hexadecimal digits, "-" for none: how the program's own records keep
// names and comments, so that any byte of them (a space, a line break of a damaged file)
// comes back as it was.
[[nodiscard]] std::string HexBytes(std::string_view bytes);
// None for anything but "-" or pairs of hexadecimal digits.
[[nodiscard]] std::optional<std::string> BytesFromHex(std::string_view hex);
