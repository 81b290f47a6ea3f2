#pragma once

#include <memory>
#include <string>

#include <QByteArray>

class QWidget;

// A second start of the program brings the running copy's window back: the copy that holds
// the instance lock listens at the lock's call address, and a second copy calls there before
// it ends. The window comes back un-minimised, raised and active (or the modal box that it
// shows, when one is open); on Wayland the compositor is asked to activate it with the
// caller's token. On Windows nothing listens; the second copy finds the window by its title.
class SecondStartListener {
public:
    // Listens at the address (nothing when it is empty). The address is the lock's, which
    // this copy holds: what is left there of a copy that was killed is taken over.
    SecondStartListener(const std::string& address, QWidget& window);
    ~SecondStartListener();
    SecondStartListener(const SecondStartListener&) = delete;
    SecondStartListener& operator=(const SecondStartListener&) = delete;

private:
    struct Server;
    std::unique_ptr<Server> server_;
};

// Asks the copy listening at the address to bring its window back, with the activation token
// that the desktop gave this start (XDG_ACTIVATION_TOKEN on Wayland; may be empty). True
// once that copy has said it did.
[[nodiscard]] bool AskRunningCopyToShow(const std::string& address, const QByteArray& activationToken);

