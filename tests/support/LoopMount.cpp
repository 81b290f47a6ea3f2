/*
 * Makes a file system in an image file and mounts it, step by step. A step that fails leaves its
 * reason in why_ and returns, so mounted_ turns true only after the mount itself, and the
 * destructor unmounts only then.
 */
#include "LoopMount.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "ShellQuoted.h"

namespace {

bool Run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

LoopMount::LoopMount(const std::string& image, const std::string& point, const std::string& type) : point_(point)
{
    if (::geteuid() != 0) {
        why_ = "mounting a " + type + " image needs root";
        return;
    }
    // command -v is built into the shell, which std::system runs, so this looks mkfs up on the
    // PATH without starting it.
    if (!Run("command -v mkfs." + type)) {
        why_ = "mkfs." + type + " is not installed";
        return;
    }
    // Sparse, and as small as the smallest file system either type makes.
    std::filesystem::create_directories(point);
    if (!Run("truncate -s 320M " + ShellQuoted(image)) || !Run("mkfs." + type + " -q " + ShellQuoted(image))) {
        why_ = "cannot make a " + type + " file system in " + image;
        return;
    }
    if (!Run("mount -o loop " + ShellQuoted(image) + " " + ShellQuoted(point))) {
        why_ = "cannot mount a " + type + " image through a loop device here";
        return;
    }
    mounted_ = true;
}

LoopMount::~LoopMount()
{
    if (mounted_)
        Run("umount " + ShellQuoted(point_));
}
