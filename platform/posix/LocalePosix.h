#pragma once

#include <string_view>

#include "platform/Locale.h"

namespace platform {

// The short time format that a POSIX locale's LC_TIME describes, from nl_langinfo's T_FMT,
// T_FMT_AMPM, AM_STR and PM_STR (all given here in UTF-8). %r in T_FMT stands for
// T_FMT_AMPM, %T for %H:%M:%S, %R for %H:%M. The first hour conversion decides: %H is 24
// hours with a leading zero, %k or %-H without; %I is 12 hours with a leading zero, %l or
// %-I without. With 12 hours the place of %p before or after the hour gives markerFirst,
// and empty markers become "AM" and "PM". Without an hour conversion: 24 hours with a
// leading zero. A 24-hour format carries no markers.
ShortTimeFormat ShortTimeFormatFromPosix(std::string_view timeFormat,
                                         std::string_view timeFormatAmPm, std::string_view am,
                                         std::string_view pm);

}  // namespace platform
