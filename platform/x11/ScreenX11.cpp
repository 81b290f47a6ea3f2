#include "platform/Screen.h"

#include <xcb/xcb.h>

#include <memory>

namespace platform {

// A connection of its own, closed at once: the screen's size comes with the server's set-up.
std::optional<ScreenSize> PrimaryScreenSize()
{
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, &screenNumber), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return std::nullopt;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int skip = 0; skip < screenNumber && screens.rem > 0; ++skip)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return std::nullopt;
    return ScreenSize{screens.data->width_in_pixels, screens.data->height_in_pixels};
}

}  // namespace platform
