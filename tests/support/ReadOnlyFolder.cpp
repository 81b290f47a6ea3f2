/*
 * Takes write access away in one of two ways, chosen by the effective user, and records which one
 * took hold so that the destructor undoes just that.
 */
#include "support/ReadOnlyFolder.h"

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

ReadOnlyFolder::ReadOnlyFolder(const std::string& folder) : folder_(folder)
{
    if (::geteuid() != 0) {
        chmodded_ = ::chmod(folder.c_str(), 0555) == 0;
        if (!chmodded_)
            why_ = "cannot take the write permission off " + folder + ": " + std::strerror(errno);
        return;
    }
    // Linux ignores the read-only flag on a first bind, so the folder is bound onto itself here
    // and remounted read-only below.
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        why_ = "root needs a read-only bind mount, which this machine refuses: " + std::string(std::strerror(errno));
        return;
    }
    // Set before the remount, so that the bind is undone even when the remount fails.
    mounted_ = true;
    if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        why_ = "cannot make the bind mount read-only: " + std::string(std::strerror(errno));
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (mounted_)
        ::umount2(folder_.c_str(), MNT_DETACH);
    if (chmodded_)
        ::chmod(folder_.c_str(), 0755);
}
