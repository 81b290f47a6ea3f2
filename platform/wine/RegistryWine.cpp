#include "platform/Registry.h"

#include <cctype>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <locale.h>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "platform/common/TextAndPaths.h"
#include "platform/wine/WineRegistry.h"

// The registry of the Wine prefix the game runs in: $WINEPREFIX, or the user's prefix that
// holds the key read (~/.wine when none does).
namespace platform {

namespace {

namespace fs = std::filesystem;
using detail::AsciiLower;
using detail::FsPath;
using detail::Utf8;

// A file name as Windows compares it: every character upper-cased. Bytes that are not
// UTF-8 stay distinct from every character.
std::u32string Folded(std::string_view name)
{
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    std::u32string folded;
    const locale_t previous = utf8 ? ::uselocale(utf8) : static_cast<locale_t>(0);
    std::mbstate_t state{};
    while (!name.empty()) {
        wchar_t wide = 0;
        const std::size_t length = utf8 ? std::mbrtowc(&wide, name.data(), name.size(), &state) : 0;
        if (length == 0 || length > name.size()) {
            const auto byte = static_cast<unsigned char>(name.front());
            folded += byte < 0x80 ? static_cast<char32_t>(std::toupper(byte)) : 0x110000 + byte;
            state = std::mbstate_t{};
            name.remove_prefix(1);
        } else {
            folded += static_cast<char32_t>(std::towupper(static_cast<wint_t>(wide)));
            name.remove_prefix(length);
        }
    }
    if (utf8)
        ::uselocale(previous);
    return folded;
}

// The one entry of folder whose name equals name when case is ignored.
std::optional<std::string> OnlyEntryLike(const std::string& folder, const std::string& name)
{
    const std::u32string wanted = Folded(name);
    std::optional<std::string> found;
    std::error_code error;
    for (fs::directory_iterator it(FsPath(folder), error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = Utf8(it->path().filename());
        if (Folded(entry) != wanted)
            continue;
        if (found)
            return std::nullopt;
        found = entry;
    }
    return found;
}

bool IsWindowsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

Result<RegistryString> ReadLocalMachineString(const WinePrefix& prefix, const std::string& subkey,
                                              const std::string& valueName)
{
    const std::string path = prefix.folder + "/system.reg";
    RegistryString result;
    const auto read = ReadWholeFile(path);
    if (!read) {
        // A prefix without a registry file has no game; one that cannot be read may well.
        if (KindOf(path) != EntryKind::Missing)
            return read.error();
        return result;
    }
    const std::string& text = *read;

    for (const std::string& key : RegistryKeysFor(subkey)) {
        if (!WineRegistryKeyExists(text, key))
            continue;
        result.keyExists = true;
        const auto value = FindWineRegistryValue(text, key, valueName);
        if (!value) {
            result.state = RegistryString::State::Missing;
        } else if (value->kind == WineRegistryValue::Kind::Other) {
            result.state = RegistryString::State::NotString;
        } else {
            result.state = RegistryString::State::Found;
            result.value = value->text;
        }
        return result;
    }
    // Wine writes its header first and ends every line: anything else is not its registry
    // file, or one cut short, where the key may have been lost.
    if (!text.starts_with("WINE REGISTRY Version 2") || !text.ends_with('\n'))
        return FoundError(Action::Read, path, ErrorCode::BadFormat);
    return result;
}

Result<std::string> NativePathFromWindowsPath(const WinePrefix& prefix, const std::string& windowsPath)
{
    const bool hasDrive = windowsPath.size() >= 3 && windowsPath[1] == ':' &&
                          ((windowsPath[0] >= 'A' && windowsPath[0] <= 'Z') ||
                           (windowsPath[0] >= 'a' && windowsPath[0] <= 'z')) &&
                          IsWindowsSeparator(windowsPath[2]);
    if (!hasDrive)
        return FoundError(Action::Open, windowsPath, ErrorCode::NotFound);
    std::string path = prefix.folder + "/dosdevices/" + AsciiLower(windowsPath[0]) + ':';
    std::error_code error;
    if (!fs::is_directory(FsPath(path), error))
        return FoundError(Action::Open, path, ErrorCode::NotFound);

    std::vector<std::string> components;
    std::size_t at = 3;
    while (at < windowsPath.size()) {
        std::size_t end = at;
        while (end < windowsPath.size() && !IsWindowsSeparator(windowsPath[end]))
            ++end;
        const std::string component = windowsPath.substr(at, end - at);
        if (component == "..") {
            if (!components.empty())
                components.pop_back();
        } else if (!component.empty() && component != ".") {
            components.push_back(component);
        }
        at = end + 1;
    }

    for (const std::string& component : components) {
        std::string next = path + '/' + component;
        // Windows names are case-insensitive; the Unix folder may spell them otherwise.
        if (!fs::exists(fs::symlink_status(FsPath(next), error))) {
            if (const auto entry = OnlyEntryLike(path, component))
                next = path + '/' + *entry;
        }
        path = std::move(next);
    }
    if (components.empty() || IsWindowsSeparator(windowsPath.back()))
        path += '/';
    return path;
}

}  // namespace platform
