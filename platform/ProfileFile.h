#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Result.h"

// Profile files ("INI" files) with the rules of the Windows profile API: section and key
// names compare case-insensitively and trimmed, values are read trimmed and without
// enclosing quotes, and a write changes one line and keeps everything else of the file.
// Names and values are the file's own bytes (code page 932 for this program's files);
// parsing respects double-byte characters, whose second byte may look like "[", "]" or "\".
namespace platform {

// A profile file's content taken apart once: its sections and keys are found without going
// through the content again, and every value set is put in when the content is rebuilt,
// once. Each set has the effect that SetProfileValue describes, in the order of the sets.
class Profile {
public:
    explicit Profile(std::string content);

    // The value of the first matching key in the first matching section; none when missing.
    [[nodiscard]] std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    void Set(std::string_view section, std::string_view key, std::string_view value);

    // The content as the sets so far make it.
    [[nodiscard]] std::string Content() const;
    // Whether a set changed a byte of the content.
    [[nodiscard]] bool Changed() const { return changed_; }

private:
    // A key's line: one of the content, rewritten by a set or not, or one that a set added.
    struct KeyLine {
        std::size_t offset = 0;  // in the content; for an added line, its place in `added`
        std::size_t length = 0;
        bool added = false;
        std::optional<std::string> text;  // the line as a set rewrote it
    };
    struct Section {
        std::string name;                // as a new header writes it
        std::optional<std::size_t> end;  // after its last entry in the content; none when added
        std::vector<std::string> added;  // new entry lines, in order
        std::unordered_map<std::string, KeyLine> keys;  // by folded name
    };

    std::string_view LineOf(const Section& section, const KeyLine& line) const;

    std::string content_;
    std::string_view ending_;  // of new lines
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> sectionIndex_;  // by folded name
    bool changed_ = false;
};

// The value of the first matching key in the first matching section; empty when missing.
[[nodiscard]] std::optional<std::string> FindProfileValue(std::string_view content, std::string_view section,
                                            std::string_view key);

// The file content with the key set to value: the key's line is rewritten in place, a new
// key goes after the section's last entry, a new section goes at the end of the file.
[[nodiscard]] std::string SetProfileValue(std::string_view content, std::string_view section,
                            std::string_view key, std::string_view value);

// The value as it must be written so that a read gives back exactly these bytes: inside one
// more pair of double quotes when a read would trim its ends or take its quotes off. The
// Windows profile functions read it back the same way.
[[nodiscard]] std::string QuotedProfileValue(std::string_view value);

// The same on a file. A missing file reads as empty and is created by a write; the file is
// replaced whole on each write. A file that is there but cannot be read fails both.
[[nodiscard]] Result<std::optional<std::string>> ReadProfileValue(const std::string& path, std::string_view section,
                                                                  std::string_view key);
[[nodiscard]] Result<void> WriteProfileValue(const std::string& path, std::string_view section, std::string_view key,
                                             std::string_view value);

}  // namespace platform
