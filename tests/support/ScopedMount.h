#pragma once

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/mount.h>

// A small file system of its own, mounted for the life of the object (root or CAP_SYS_ADMIN
// needed; Mounted() says whether it worked and Why() why not).
class ScopedMount {
public:
    ScopedMount(const std::string& point, const char* type, const char* options) : point_(point)
    {
        if (::mount(type, point.c_str(), type, 0, options) == 0)
            mounted_ = true;
        else
            why_ = std::string("cannot mount a ") + type + " here (" + std::strerror(errno) + ")";
    }
    ~ScopedMount()
    {
        if (mounted_)
            ::umount2(point_.c_str(), MNT_DETACH);
    }
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }

private:
    std::string point_;
    bool mounted_ = false;
    std::string why_;
};
