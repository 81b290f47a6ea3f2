#pragma once

#include <string>

namespace platform {

// The user's short time format, as far as a save time needs it: hours and minutes.
struct ShortTimeFormat {
    bool twelveHour = false;
    bool leadingZero = true;  // "09:05" rather than "9:05"
    std::string amMarker;     // UTF-8; used only with twelveHour
    std::string pmMarker;
    bool markerFirst = false;  // "午後 9:05" rather than "9:05 PM"
    friend bool operator==(const ShortTimeFormat&, const ShortTimeFormat&) = default;
};

// Read from the user's locale settings as they are at the moment of the call.
[[nodiscard]] ShortTimeFormat UserShortTimeFormat();

}  // namespace platform
