#include "platform/Encoding.h"

#include <cerrno>
#include <cstddef>

#include <iconv.h>

#include "platform/common/Cp932Homes.h"

// glibc's "CP932" is Microsoft's code page 932: 0x5C is U+005C and 0x7E is U+007E, 0x815F
// is U+FF3C, 0x8160 is U+FF5E, the NEC and IBM extensions are there, and the user-defined
// area maps to the private use area as on Windows.
namespace platform {
namespace {

constexpr char Replacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Converter()
    {
        if (Valid())
            ::iconv_close(cd_);
    }
    // False when iconv lacks the conversion (a C library without its gconv modules).
    bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much of in as it can, appending to out. Returns 0 when all of it was
    // converted, else the errno that stopped it (EILSEQ, EINVAL) with in advanced to the
    // offending bytes.
    int Convert(std::string_view& in, std::string& out)
    {
        char buffer[1024];
        char* input = const_cast<char*>(in.data());
        std::size_t inputLeft = in.size();
        int result = 0;
        for (;;) {
            char* output = buffer;
            std::size_t outputLeft = sizeof buffer;
            const std::size_t done = ::iconv(cd_, &input, &inputLeft, &output, &outputLeft);
            const int code = errno;
            out.append(buffer, static_cast<std::size_t>(output - buffer));
            if (done != static_cast<std::size_t>(-1))
                break;
            if (code == E2BIG)
                continue;
            result = code;
            break;
        }
        in = std::string_view(input, inputLeft);
        // Back to the initial state for the next call.
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return result;
    }

private:
    iconv_t cd_;
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;  // range of the second byte
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (text.size() - i < length)
            return false;
        const unsigned char second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high)
            return false;
        for (std::size_t k = 2; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if (next < 0x80 || next > 0xBF)
                return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

std::string Utf8FromCp932(std::string_view bytes)
{
    Converter converter("UTF-8", "CP932");
    std::string text;
    text.reserve(bytes.size() * 3 / 2);
    if (!converter.Valid()) {
        // Without the code page only ASCII can be read; the rest is shown as undecodable.
        for (const char c : bytes) {
            if (static_cast<unsigned char>(c) < 0x80)
                text += c;
            else
                text += Replacement;
        }
        return text;
    }
    while (!bytes.empty()) {
        if (converter.Convert(bytes, text) == 0)
            break;
        // An invalid or incomplete sequence: one replacement for its first byte, then go on
        // with the next byte (which may well start a valid character).
        text += Replacement;
        bytes.remove_prefix(1);
    }
    return text;
}

std::optional<std::string> Cp932FromUtf8(std::string_view typed)
{
    if (!IsValidUtf8(typed))
        return std::nullopt;
    const std::string text = detail::WithCp932Homes(typed);
    Converter converter("CP932", "UTF-8");
    if (!converter.Valid())
        return std::nullopt;  // nothing can be checked, so nothing is written
    std::string bytes;
    std::string_view rest = text;
    if (converter.Convert(rest, bytes) != 0 || !rest.empty())
        return std::nullopt;
    // glibc also accepts one-way mappings (U+00A5 to 0x5C, U+203E to 0x7E, ...), which would
    // change the text on its way to disk. Only a character that comes back as itself (or as
    // its twin above) is held by the code page.
    if (Utf8FromCp932(bytes) != text)
        return std::nullopt;
    return bytes;
}

}  // namespace platform
