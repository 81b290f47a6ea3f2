#pragma once

#include <string>

// A file system of the given type ("btrfs", "xfs") made in an image file and mounted through
// a loop device for the life of the object. It needs root and the type's mkfs; Mounted()
// says whether it worked and Why() why not.
class LoopMount {
public:
    LoopMount(const std::string& image, const std::string& point, const std::string& type);
    ~LoopMount();
    LoopMount(const LoopMount&) = delete;
    LoopMount& operator=(const LoopMount&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }

private:
    std::string point_;
    bool mounted_ = false;
    std::string why_;
};
