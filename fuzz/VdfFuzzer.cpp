// Steam's VDF files as they come: cut short, damaged, nested deep, with any bytes.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "Check.h"
#include "platform/wine/Vdf.h"

namespace {

int Depth(const platform::VdfNode& node)
{
    int deepest = 0;
    for (const platform::VdfNode& child : node.children) {
        Check(child.block || child.children.empty(), "only a block has keys");
        if (child.block)
            deepest = std::max(deepest, 1 + Depth(child));
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto file = platform::ParseVdf(text);
    if (!file)
        return 0;
    Check(Depth(*file) <= platform::VdfMaxDepth, "blocks no deeper than the bound");
    // The lookups that Steam's files are read with.
    if (const platform::VdfNode* folders = file->Child("libraryfolders")) {
        for (const platform::VdfNode& entry : folders->children)
            static_cast<void>(entry.String("path"));
    }
    return 0;
}
