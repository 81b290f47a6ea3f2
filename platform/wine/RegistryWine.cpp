#include "platform/Registry.h"

#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "platform/common/NameCase.h"
#include "platform/wine/RegistryFile.h"

// The registry of a Wine prefix: its system.reg, and the drives of its dosdevices.
namespace platform {

namespace {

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
    std::string path = prefix.folder + "/dosdevices/" + detail::AsciiLower(windowsPath[0]) + ':';
    if (!FolderExists(path))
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
        // Windows names are case-insensitive; the Unix folder may spell them otherwise. Of
        // several spellings none is taken.
        if (KindOf(next) == EntryKind::Missing) {
            if (const auto like = detail::EntriesLike(path, component); like.size() == 1)
                next = path + '/' + like.front();
        }
        path = std::move(next);
    }
    if (components.empty() || IsWindowsSeparator(windowsPath.back()))
        path += '/';
    return path;
}

}  // namespace platform
