#pragma once

#include <charconv>
#include <string_view>

// Reads the whole text as one number: nothing before or after it, no sign it does not allow.
// False for anything else (an empty text among them).
template <typename Number>
[[nodiscard]] bool ParseWhole(std::string_view text, Number& value, int base = 10)
{
    const char* end = text.data() + text.size();
    const auto [at, failure] = std::from_chars(text.data(), end, value, base);
    return failure == std::errc() && at == end && !text.empty();
}
