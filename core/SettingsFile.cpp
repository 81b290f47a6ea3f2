#include "core/SettingsFile.h"

#include <optional>

#include "core/Places.h"
#include "platform/Encoding.h"
#include "platform/Files.h"
#include "platform/ProfileFile.h"

// The longest prefix of at most `limit` bytes that does not split a double-byte character.
static std::string CutCp932(const std::string& bytes, std::size_t limit)
{
    std::size_t end = 0;
    while (end < bytes.size()) {
        const std::size_t width =
            platform::IsCp932LeadByte(static_cast<unsigned char>(bytes[end])) ? 2 : 1;
        if (end + width > limit)
            break;
        end += width;
    }
    return bytes.substr(0, std::min(end, bytes.size()));
}

bool SettingsFile::ReadsWhole() const
{
    const auto content = platform::ReadWholeFile(path_, nullptr);
    if (!content)
        return platform::KindOf(path_) == platform::EntryKind::Missing;
    if (content->find('\0') != std::string::npos ||
        platform::Utf8FromCp932(*content).find("\xEF\xBF\xBD") != std::string::npos)
        return false;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        for (const char* key : {"Name", "Comment"}) {
            const auto value = platform::FindProfileValue(*content, SlotSection(slot), key);
            if (value && value->size() > MaxValueBytes)
                return false;
        }
    }
    return true;
}

StoredText SettingsFile::ReadText(const std::string& section, const std::string& key) const
{
    if (!IsOpen())
        return {};
    const auto stored = platform::ReadProfileValue(path_, section, key);
    if (!stored)
        return {};
    const std::string bytes = CutCp932(*stored, MaxValueBytes);
    StoredText read{platform::Utf8FromCp932(bytes), std::nullopt};
    if (platform::Cp932FromUtf8(read.text) != bytes)
        read.asRead = bytes;
    return read;
}

// The file's content to change; a missing file is empty, one that cannot be read is none.
static std::optional<std::string> CurrentContent(const std::string& path, platform::Error* error)
{
    if (auto content = platform::ReadWholeFile(path, error))
        return content;
    if (platform::KindOf(path) != platform::EntryKind::Missing)
        return std::nullopt;
    return std::string();
}

std::optional<SettingsFile::WriteFailure> SettingsFile::WriteStrings(const std::vector<Entry>& entries) const
{
    if (!IsOpen())
        return WriteFailure{path_, std::nullopt};
    platform::Error cause;
    auto content = CurrentContent(path_, &cause);
    if (!content)
        return WriteFailure{path_, cause};
    for (const Entry& entry : entries)
        *content = platform::SetProfileValue(*content, entry.section, entry.key, entry.bytes);
    if (!platform::WriteWholeFile(path_, *content, &cause))
        return WriteFailure{path_, cause};
    return std::nullopt;
}
