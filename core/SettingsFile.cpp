#include "core/SettingsFile.h"

#include "core/Messages.h"
#include "platform/Encoding.h"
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

std::string SettingsFile::ReadString(const std::string& section, const std::string& key) const
{
    if (!IsOpen())
        return {};
    const auto stored = platform::ReadProfileValue(path_, section, key);
    return stored ? platform::Utf8FromCp932(CutCp932(*stored, MaxValueBytes)) : std::string();
}

bool SettingsFile::WriteString(const std::string& section, const std::string& key,
                               const std::string& value, std::string* error) const
{
    const auto encoded = platform::Cp932FromUtf8(value);
    if (!IsOpen() || !encoded || !platform::WriteProfileValue(path_, section, key, *encoded, nullptr)) {
        if (error)
            *error = messages::CannotWrite(path_);
        return false;
    }
    return true;
}
