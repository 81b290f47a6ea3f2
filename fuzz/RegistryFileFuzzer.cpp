// Wine registry files as they come: cut short, damaged, with unknown types and escapes.
// The first input byte picks the key and value looked up; the file follows.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Check.h"
#include "platform/wine/RegistryFile.h"

namespace {

struct Lookup {
    std::string_view key;
    std::string_view value;
};

constexpr std::array<Lookup, 4> Lookups = {{
    {"Software\\Wow6432Node\\vardo quil", "FilePathToHDD"},
    {"Software\\vardo quil", "FilePathToHDD"},
    {"Software\\vardo quil", ""},
    {"Software", "a\\b"},
}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const Lookup lookup = Lookups[data[0] % Lookups.size()];
    const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);

    const bool exists = platform::WineRegistryKeyExists(file, lookup.key);
    const auto value = platform::FindWineRegistryValue(file, lookup.key, lookup.value);
    Check(!value || exists, "a value lives in a key that exists");
    if (value) {
        Check(value->text.find('\0') == std::string::npos, "a string ends at its NUL");
        Check(value->kind != platform::WineRegistryValue::Kind::Other || value->text.empty(),
              "only strings carry text");
    }
    platform::DecodeWineString(file);
    return 0;
}
