#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Result.h"

// SHA-256, the content hash that names a save wherever it is kept: GLib's on Linux, Windows'
// own (CNG) on Windows. A hash is given as 64 lower-case hexadecimal digits.
namespace platform {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Add(std::string_view bytes);
    // The hash of every byte added; nothing more can be added afterwards.
    [[nodiscard]] std::string Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

[[nodiscard]] std::string Sha256Of(std::string_view bytes);

// The hash of a regular file's bytes, read as ReadInPieces reads them: anything but a
// regular file, or a file of more than `limit` bytes, is refused.
[[nodiscard]] Result<std::string> Sha256OfFile(const std::string& path, std::uint64_t limit);

}  // namespace platform
