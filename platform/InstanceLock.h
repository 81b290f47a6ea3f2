#pragma once

#include <memory>
#include <string>

// Held by one running copy of the program for the whole run, so that a second copy started
// at the same instant finds it taken, before either has a window that the other could see.
// It locks the folder of the slots, and on POSIX the user's session too (in
// $XDG_RUNTIME_DIR, where there is one): a copy from another folder finds that taken even
// where no window lookup sees the first copy's window, as on Wayland.
namespace platform {

class InstanceLock {
public:
    enum class State {
        NotTaken,
        Held,            // this copy holds it
        TakenByAnother,  // another copy runs
        Unavailable,     // the system gives no lock here (e.g. a folder that cannot be written)
    };

    // A lock named after the folder, not taken yet.
    explicit InstanceLock(std::string folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock without waiting. On POSIX it makes the folder when missing, as it
    // lies in the folder.
    [[nodiscard]] State Take();

    // Where the copy that holds the user's lock listens for a second start: a local socket
    // beside that lock in $XDG_RUNTIME_DIR, which only the user may reach. Empty where there
    // is none: without a runtime folder, and on Windows, where the copies find each other by
    // the window's title alone.
    [[nodiscard]] std::string CallAddress() const;

private:
    struct Native;
    std::string folder_;
    std::unique_ptr<Native> native_;
};

}  // namespace platform
