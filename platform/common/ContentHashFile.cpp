/*
 * Runs bytes in memory, or a file as ReadInPieces hands it over, through one Sha256; a failed read
 * gives its error, never the hash of a part.
 */
#include "platform/ContentHash.h"

#include "platform/Files.h"

namespace platform {

std::string Sha256Of(std::string_view bytes)
{
    Sha256 hash;
    hash.Add(bytes);
    return hash.Finish();
}

Result<std::string> Sha256OfFile(const std::string& path, std::uint64_t limit)
{
    Sha256 hash;
    if (auto read = ReadInPieces(path, [&](std::string_view piece) { hash.Add(piece); }, limit); !read)
        return read.error();
    return hash.Finish();
}

}  // namespace platform
