#include "platform/wine/RegistryFile.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/common/NameCase.h"

namespace platform {

namespace {

constexpr char16_t Replacement = 0xFFFD;

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

unsigned HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    return static_cast<unsigned>(c - 'A' + 10);
}

bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// Wine's parser takes isspace(); the file only ever holds blanks and tabs there.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view SkipBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

using detail::EqualNoCase;

// One UTF-8 sequence at text's start: its code point and length, or nothing when the bytes
// are not well-formed UTF-8 (overlong forms and surrogates included).
std::optional<std::pair<char32_t, std::size_t>> DecodeUtf8(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t point = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07u;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0u) != 0x80u)
            return std::nullopt;
        point = (point << 6) | (next & 0x3Fu);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return std::nullopt;
    return std::pair{point, length};
}

void AppendUtf16(std::u16string& units, char32_t point)
{
    if (point < 0x10000) {
        units += static_cast<char16_t>(point);
    } else {
        point -= 0x10000;
        units += static_cast<char16_t>(0xD800 + (point >> 10));
        units += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
    }
}

void AppendUtf8(std::string& text, char32_t point)
{
    if (point < 0x80) {
        text += static_cast<char>(point);
    } else if (point < 0x800) {
        text += static_cast<char>(0xC0 | (point >> 6));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        text += static_cast<char>(0xE0 | (point >> 12));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (point >> 18));
        text += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
}

std::string Utf8FromUtf16(std::u16string_view units)
{
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            AppendUtf8(text, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(text, Replacement);
        } else {
            AppendUtf8(text, unit);
        }
    }
    return text;
}

struct Unescaped {
    std::u16string units;
    std::size_t end = 0;  // just after the closing delimiter
};

// Decodes from text's start up to the first unescaped `delimiter`, the way Wine reads it
// back: an escape Wine does not know stands for the character after the backslash, and a
// "\x" without a hex digit for "x". Nothing when the delimiter is missing or the text ends
// inside an escape. Without a delimiter the whole text is decoded.
std::optional<Unescaped> Unescape(std::string_view text, std::optional<char> delimiter)
{
    Unescaped result;
    std::size_t at = 0;
    while (at < text.size() && (!delimiter || text[at] != *delimiter)) {
        if (text[at] == '\\') {
            if (++at == text.size())
                return std::nullopt;
            const char escape = text[at];
            char16_t control = 0;
            switch (escape) {
            case 'a': control = u'\a'; break;
            case 'b': control = u'\b'; break;
            case 'e': control = 0x1B; break;
            case 'f': control = u'\f'; break;
            case 'n': control = u'\n'; break;
            case 'r': control = u'\r'; break;
            case 't': control = u'\t'; break;
            case 'v': control = u'\v'; break;
            default: break;
            }
            if (control != 0) {
                result.units += control;
                ++at;
                continue;
            }
            if (escape == 'x' && at + 1 < text.size() && IsHexDigit(text[at + 1])) {
                ++at;
                char16_t unit = 0;
                for (int digits = 0; digits < 4 && at < text.size() && IsHexDigit(text[at]);
                     ++digits, ++at)
                    unit = static_cast<char16_t>(unit * 16 + HexValue(text[at]));
                result.units += unit;
                continue;
            }
            if (IsOctalDigit(escape)) {
                char16_t unit = 0;
                for (int digits = 0; digits < 3 && at < text.size() && IsOctalDigit(text[at]);
                     ++digits, ++at)
                    unit = static_cast<char16_t>(unit * 8 + (text[at] - '0'));
                result.units += unit;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            result.units += static_cast<char16_t>(text[at]);
            ++at;
        } else if (const auto decoded = DecodeUtf8(text.substr(at))) {
            AppendUtf16(result.units, decoded->first);
            at += decoded->second;
        } else {
            result.units += Replacement;
            ++at;
        }
    }
    if (delimiter) {
        if (at == text.size())
            return std::nullopt;
        ++at;
    }
    result.end = at;
    return result;
}

std::string UpToNul(std::u16string_view units)
{
    return Utf8FromUtf16(units.substr(0, units.find(u'\0')));
}

// The file's lines, without their line ends.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}

    std::optional<std::string_view> Next()
    {
        if (at_ >= text_.size())
            return std::nullopt;
        const std::size_t end = std::min(text_.find('\n', at_), text_.size());
        std::string_view line = text_.substr(at_, end - at_);
        at_ = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }

    std::size_t Position() const { return at_; }
    void Rewind(std::size_t position) { at_ = position; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Comma-separated hex bytes as Wine writes binary data; a line ending in a backslash goes
// on in the next line. Nothing when a byte is malformed or a continuation is missing.
std::optional<std::vector<std::uint8_t>> ParseHexBytes(std::string_view data, Lines& lines)
{
    std::vector<std::uint8_t> bytes;
    for (;;) {
        data = SkipBlanks(data);
        while (!data.empty() && IsHexDigit(data.front())) {
            unsigned value = 0;
            while (!data.empty() && IsHexDigit(data.front())) {
                value = value * 16 + HexValue(data.front());
                if (value > 0xFF)
                    return std::nullopt;
                data.remove_prefix(1);
            }
            bytes.push_back(static_cast<std::uint8_t>(value));
            data = SkipBlanks(data);
            if (!data.empty() && data.front() == ',')
                data.remove_prefix(1);
            data = SkipBlanks(data);
        }
        if (data.empty() || data.front() != '\\')
            return bytes;
        const std::size_t before = lines.Position();
        const auto next = lines.Next();
        const std::string_view rest = next ? SkipBlanks(*next) : std::string_view{};
        if (rest.empty() || !IsHexDigit(rest.front())) {
            // Not a continuation: leave the line for the caller, it may be the next key.
            lines.Rewind(before);
            return std::nullopt;
        }
        data = rest;
    }
}

std::u16string Utf16FromLittleEndian(const std::vector<std::uint8_t>& bytes)
{
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    return units;
}

constexpr std::uint32_t RegSz = 1;
constexpr std::uint32_t RegExpandSz = 2;

// The data after "=": nothing when Wine would refuse to load it.
std::optional<WineRegistryValue> ParseData(std::string_view data, Lines& lines)
{
    const auto startsWith = [&](std::string_view tag) { return data.substr(0, tag.size()) == tag; };
    const auto quoted = [&](std::size_t tagLength,
                            WineRegistryValue::Kind kind) -> std::optional<WineRegistryValue> {
        const auto text = Unescape(data.substr(tagLength), '"');
        if (!text)
            return std::nullopt;
        if (kind == WineRegistryValue::Kind::Other)
            return WineRegistryValue{};
        return WineRegistryValue{kind, UpToNul(text->units)};
    };

    if (startsWith("\""))
        return quoted(1, WineRegistryValue::Kind::String);
    if (startsWith("str:\""))
        return quoted(5, WineRegistryValue::Kind::String);
    if (startsWith("str(2):\""))
        return quoted(8, WineRegistryValue::Kind::ExpandString);
    if (startsWith("str(7):\""))
        return quoted(8, WineRegistryValue::Kind::Other);
    if (startsWith("dword:")) {
        if (data.size() < 7 || !IsHexDigit(data[6]))
            return std::nullopt;
        return WineRegistryValue{};
    }

    std::uint32_t type = 0;
    if (startsWith("hex:")) {
        data.remove_prefix(4);
    } else if (startsWith("hex(")) {
        std::size_t at = 4;
        for (; at < data.size() && IsHexDigit(data[at]); ++at)
            type = type * 16 + HexValue(data[at]);
        if (at == 4 || data.substr(at, 2) != "):")
            return std::nullopt;
        data.remove_prefix(at + 2);
    } else {
        return std::nullopt;
    }
    const auto bytes = ParseHexBytes(data, lines);
    if (!bytes)
        return std::nullopt;
    // Wine keeps strings in this form when they lack their closing NUL.
    if (type == RegSz || type == RegExpandSz) {
        return WineRegistryValue{
            type == RegSz ? WineRegistryValue::Kind::String : WineRegistryValue::Kind::ExpandString,
            UpToNul(Utf16FromLittleEndian(*bytes))};
    }
    return WineRegistryValue{};
}

enum class KeyMatch { None, Key, Subkey };

// What a key line "[path] stamp" names: keyPath itself, one of its subkeys (which makes
// keyPath exist too), or something else.
KeyMatch MatchKeyLine(std::string_view line, std::string_view keyPath)
{
    const auto name = Unescape(line.substr(1), ']');
    if (!name)
        return KeyMatch::None;
    const std::string path = Utf8FromUtf16(name->units);
    if (EqualNoCase(path, keyPath))
        return KeyMatch::Key;
    if (path.size() > keyPath.size() && path[keyPath.size()] == '\\' &&
        EqualNoCase(std::string_view(path).substr(0, keyPath.size()), keyPath))
        return KeyMatch::Subkey;
    return KeyMatch::None;
}

struct Lookup {
    bool keyExists = false;
    std::optional<WineRegistryValue> value;
};

Lookup LookUp(std::string_view fileText, std::string_view keyPath,
              std::optional<std::string_view> valueName)
{
    Lookup result;
    Lines lines(fileText);
    // Wine loads nothing from a file without its header, nor do we.
    const auto header = lines.Next();
    if (!header || header->substr(0, 22) != "WINE REGISTRY Version ")
        return result;

    bool inKey = false;
    while (const auto line = lines.Next()) {
        const std::string_view text = SkipBlanks(*line);
        if (text.empty())
            continue;
        if (text.front() == '[') {
            const KeyMatch match = MatchKeyLine(text, keyPath);
            inKey = match == KeyMatch::Key;
            result.keyExists = result.keyExists || match != KeyMatch::None;
            continue;
        }
        if (!inKey || !valueName || (text.front() != '"' && text.front() != '@'))
            continue;

        std::string name;
        std::string_view rest;
        if (text.front() == '@') {
            rest = text.substr(1);
        } else {
            const auto quoted = Unescape(text.substr(1), '"');
            if (!quoted)
                continue;
            name = Utf8FromUtf16(quoted->units);
            rest = text.substr(1 + quoted->end);
        }
        if (!EqualNoCase(name, *valueName))
            continue;
        rest = SkipBlanks(rest);
        if (rest.empty() || rest.front() != '=')
            continue;
        // A later line for the same value replaces an earlier one, as when Wine loads it.
        if (auto value = ParseData(SkipBlanks(rest.substr(1)), lines))
            result.value = std::move(value);
    }
    return result;
}

}  // namespace

bool WineRegistryKeyExists(std::string_view fileText, std::string_view keyPath)
{
    return LookUp(fileText, keyPath, std::nullopt).keyExists;
}

std::vector<std::string> RegistryKeysFor(const std::string& subkey)
{
    std::vector<std::string> keys;
    constexpr std::string_view software = "SOFTWARE\\";
    if (subkey.size() > software.size() && detail::StartsWithNoCase(subkey, software))
        keys.push_back("Software\\Wow6432Node\\" + subkey.substr(software.size()));
    keys.push_back(subkey);
    return keys;
}

std::optional<WineRegistryValue> FindWineRegistryValue(std::string_view fileText,
                                                       std::string_view keyPath,
                                                       std::string_view valueName)
{
    return LookUp(fileText, keyPath, valueName).value;
}

std::optional<std::string> DecodeWineString(std::string_view escaped)
{
    const auto decoded = Unescape(escaped, std::nullopt);
    if (!decoded)
        return std::nullopt;
    return Utf8FromUtf16(decoded->units);
}

}  // namespace platform
