#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::detail {

// The buffer a file is read through: a small file whole (one byte more, so that a file that
// grew is noticed), a large one in pieces of 1 MiB. Most files read are a few kilobytes, and
// a fresh, zeroed megabyte for each of them showed in the start-up time.
class PieceBuffer {
public:
    explicit PieceBuffer(std::uint64_t fileSize)
        : size_(static_cast<std::size_t>(fileSize < kLargest ? fileSize + 1 : kLargest)),
          bytes_(std::make_unique_for_overwrite<char[]>(size_))
    {
    }

    char* Data() const { return bytes_.get(); }
    std::size_t Size() const { return size_; }

private:
    static constexpr std::uint64_t kLargest = 1 << 20;
    std::size_t size_;
    std::unique_ptr<char[]> bytes_;
};

}  // namespace platform::detail
