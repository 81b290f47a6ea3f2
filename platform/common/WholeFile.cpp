#include "platform/Files.h"

namespace platform {

// A file that fits its reading buffer comes in one piece, so the content is allocated once.
std::optional<std::string> ReadWholeFile(const std::string& path, Error* error)
{
    std::string content;
    if (!ReadInPieces(path, [&](std::string_view piece) { content.append(piece); }, MaxWholeFileBytes, error))
        return std::nullopt;
    return content;
}

}  // namespace platform
