/*
 * Reads the user's Windows short time picture and its two markers, and turns them into a
 * ShortTimeFormat. The parsing calls no system function and works on its arguments alone, so it
 * gives the same result under any user locale.
 */
#include "platform/win32/LocaleWin32.h"

#include <windows.h>

#include "platform/win32/Wide.h"

namespace platform {

ShortTimeFormat ShortTimeFormatFromWindows(std::string_view picture, std::string_view am,
                                           std::string_view pm)
{
    char hour = 0;
    std::size_t hourLength = 0;
    bool markerBeforeHour = false;
    bool quoted = false;
    // The scan ends at the first hour element, so only a marker ahead of it counts: "tt h:mm" sets
    // markerBeforeHour, "h:mm tt" does not.
    for (std::size_t i = 0; i < picture.size() && hour == 0; ++i) {
        const char c = picture[i];
        if (c == '\'') {
            quoted = !quoted;  // "''" inside or outside quotes is a literal quote: no harm
            continue;
        }
        if (quoted)
            continue;
        if (c == 'H' || c == 'h') {
            hour = c;
            while (i + hourLength < picture.size() && picture[i + hourLength] == c)
                ++hourLength;
        } else if (c == 't') {
            markerBeforeHour = true;
        }
    }

    ShortTimeFormat result;
    if (hour == 0)
        return result;  // 24 hours, leading zero
    result.leadingZero = hourLength >= 2;
    result.twelveHour = hour == 'h';
    if (result.twelveHour) {
        result.amMarker = am.empty() ? "AM" : std::string(am);
        result.pmMarker = pm.empty() ? "PM" : std::string(pm);
        result.markerFirst = markerBeforeHour;
    }
    return result;
}

namespace {

std::string UserLocaleText(LCTYPE type)
{
    wchar_t buffer[128];
    const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, 128);
    // The length includes the closing NUL: 0 is a failure and 1 an empty text. Both come out
    // empty, which the parser turns into its defaults.
    if (length <= 1)
        return {};
    return Utf8FromWide(std::wstring_view(buffer, static_cast<std::size_t>(length - 1)));
}

}  // namespace

ShortTimeFormat UserShortTimeFormat()
{
    return ShortTimeFormatFromWindows(UserLocaleText(LOCALE_SSHORTTIME),
                                      UserLocaleText(LOCALE_S1159), UserLocaleText(LOCALE_S2359));
}

}  // namespace platform
