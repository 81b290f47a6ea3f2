// Code page 932 both ways: decoding takes any bytes, and text that decoded cleanly
// encodes to bytes that decode to the same text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Check.h"
#include "platform/Encoding.h"
#include "platform/common/Cp932Homes.h"

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
        if (length == 0 || text.size() - i < length)
            return false;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3F);
        }
        constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < least[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string text = platform::Utf8FromCp932(bytes);
    Check(IsUtf8(text), "decoding gives UTF-8");
    if (text.find(Replacement) == std::string::npos) {
        const std::optional<std::string> encoded = platform::Cp932FromUtf8(text);
        Check(encoded.has_value(), "decoded text encodes");
        Check(platform::Utf8FromCp932(*encoded) == text, "encoding keeps the text");
        Check(encoded->size() == bytes.size(), "encoding keeps every character's width");
    }

    // The same bytes taken as UTF-8, as a name typed by the user: it comes back as typed,
    // or with the characters that the code page holds as their twins replaced by those.
    if (const std::optional<std::string> encoded = platform::Cp932FromUtf8(bytes))
        Check(platform::Utf8FromCp932(*encoded) == platform::detail::WithCp932Homes(bytes),
              "only text the code page holds encodes");
    return 0;
}
