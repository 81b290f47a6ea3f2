#pragma once

#include <string_view>

#include "platform/Locale.h"

namespace platform {

// The short time format that a Windows picture (LOCALE_SSHORTTIME: "H:mm", "tt h:mm", ...)
// describes, with the markers LOCALE_S1159 and LOCALE_S2359 (all in UTF-8). Text in single
// quotes is literal. The first hour element decides: "H" is 24 hours without a leading
// zero, "HH" with one, "h" and "hh" the same for 12 hours; with 12 hours a "t" or "tt"
// before the hour gives markerFirst, and empty markers become "AM" and "PM". Without an
// hour element: 24 hours with a leading zero. A 24-hour format carries no markers.
ShortTimeFormat ShortTimeFormatFromWindows(std::string_view picture, std::string_view am,
                                           std::string_view pm);

}  // namespace platform
