#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

// Valve's KeyValues text, the format of Steam's .vdf files: keys, each with a string or a
// block of keys in braces, quoted or bare, with // comments.
namespace platform {

struct VdfNode {
    std::string key;
    std::string value;  // a string's text; empty for a block
    bool block = false;
    std::vector<VdfNode> children;  // a block's keys, in the file's order

    // The first child with the key, compared as Steam does, without regard to ASCII case;
    // nothing when there is none.
    [[nodiscard]] const VdfNode* Child(std::string_view name) const;
    // The child's string, or nothing when it is missing or a block.
    [[nodiscard]] std::optional<std::string> String(std::string_view name) const;
};

// Blocks deeper than this, or text longer, make the file damaged.
inline constexpr int VdfMaxDepth = 64;
inline constexpr std::size_t VdfMaxSize = 16 * 1024 * 1024;

// The file's keys as one block without a key. Quoted strings take the escapes \\ \" \n \t;
// a conditional such as [$WIN32] after a key's value is passed over. Nothing when the text
// is damaged: a string or block left open, a stray brace, a key without a value, too deep
// or too long.
[[nodiscard]] std::optional<VdfNode> ParseVdf(std::string_view text);

// The file parsed; BadFormat when it is damaged.
[[nodiscard]] Result<VdfNode> ReadVdfFile(const std::string& path);

}  // namespace platform
