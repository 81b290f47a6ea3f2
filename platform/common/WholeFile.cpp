#include "platform/Files.h"

namespace platform {

Result<std::string> ReadWholeFile(const std::string& path)
{
    std::string content;
    // Room for the whole file at once: a large one grown piece by piece is copied as it
    // grows, and held twice meanwhile.
    if (const auto size = FileSize(path); size && *size <= MaxWholeFileBytes)
        content.reserve(static_cast<std::size_t>(*size));
    if (auto read = ReadInPieces(path, [&](std::string_view piece) { content.append(piece); }, MaxWholeFileBytes); !read)
        return read.error();
    return content;
}

}  // namespace platform
