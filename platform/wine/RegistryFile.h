#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading Wine's registry files (system.reg and its kind: "WINE REGISTRY Version 2").
// Everything works on the file's text, so that a file written half-way or damaged yields
// what can be read of it and nothing more.
namespace platform {

struct WineRegistryValue {
    enum class Kind { String, ExpandString, Other };
    Kind kind = Kind::Other;
    std::string text;  // UTF-8, up to the first NUL; set for String and ExpandString
};

// keyPath is relative to the file's root, with single backslashes: "Software\\vardo quil".
// Key and value names compare ASCII-case-insensitively; valueName "" is the default value.
bool WineRegistryKeyExists(std::string_view fileText, std::string_view keyPath);

// The keys that a 32-bit program's read of subkey under HKEY_LOCAL_MACHINE finds, in their
// order: in a 64-bit prefix its key lives in the 32-bit view, "Software\\Wow6432Node\\...".
std::vector<std::string> RegistryKeysFor(const std::string& subkey);
std::optional<WineRegistryValue> FindWineRegistryValue(std::string_view fileText,
                                                       std::string_view keyPath,
                                                       std::string_view valueName);

// Decodes a name or string as Wine writes it between its delimiters (without them): "\\",
// "\"", C escapes, octal "\ooo" and "\x" with up to four hex digits, each a UTF-16 code
// unit. The result is UTF-8; NULs are kept; lone surrogates and bytes that are not UTF-8
// become U+FFFD. Empty when the text ends inside an escape.
std::optional<std::string> DecodeWineString(std::string_view escaped);

}  // namespace platform
