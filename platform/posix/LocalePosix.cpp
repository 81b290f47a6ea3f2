#include "platform/posix/LocalePosix.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

namespace platform {
namespace {

// POSIX's own %r, for a locale whose T_FMT_AMPM is empty (as glibc's strftime does).
constexpr std::string_view DefaultAmPmFormat = "%I:%M:%S %p";

// The format with %r, %T and %R written out.
std::string Expand(std::string_view format, std::string_view formatAmPm, bool inAmPm)
{
    std::string result;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            result += format[i];
            continue;
        }
        const char conversion = format[i + 1];
        if (conversion == 'r' && !inAmPm) {
            result += Expand(formatAmPm.empty() ? DefaultAmPmFormat : formatAmPm, {}, true);
        } else if (conversion == 'r') {
            result += Expand(DefaultAmPmFormat, {}, true);
        } else if (conversion == 'T') {
            result += "%H:%M:%S";
        } else if (conversion == 'R') {
            result += "%H:%M";
        } else {
            result += format.substr(i, 2);  // "%%" stays whole, so its second '%' is skipped
        }
        ++i;
    }
    return result;
}

// One conversion of a format: its flags and its letter.
struct Conversion {
    char flag = 0;  // '-', '_', '0', or 0 for none
    char letter = 0;
};

}  // namespace

ShortTimeFormat ShortTimeFormatFromPosix(std::string_view timeFormat,
                                         std::string_view timeFormatAmPm, std::string_view am,
                                         std::string_view pm)
{
    const std::string format = Expand(timeFormat, timeFormatAmPm, false);

    std::optional<Conversion> hour;
    bool markerBeforeHour = false;
    for (std::size_t i = 0; i < format.size() && !hour; ++i) {
        if (format[i] != '%')
            continue;
        // %[flags][width][E|O]letter
        Conversion conversion;
        std::size_t k = i + 1;
        while (k < format.size() && format[k] != '\0' &&
               std::strchr("-_0^#", format[k]) != nullptr) {
            if (format[k] != '^' && format[k] != '#')
                conversion.flag = format[k];
            ++k;
        }
        while (k < format.size() && format[k] >= '0' && format[k] <= '9')
            ++k;
        if (k < format.size() && (format[k] == 'E' || format[k] == 'O'))
            ++k;
        if (k >= format.size())
            break;
        conversion.letter = format[k];
        i = k;  // "%%" ends here too, so a '%' after it starts nothing
        switch (conversion.letter) {
        case 'H':
        case 'k':
        case 'I':
        case 'l':
            hour = conversion;
            break;
        case 'p':
        case 'P':
            markerBeforeHour = true;
            break;
        default:
            break;
        }
    }

    ShortTimeFormat result;
    if (!hour)
        return result;  // 24 hours, leading zero
    const bool zeroByDefault = hour->letter == 'H' || hour->letter == 'I';
    result.leadingZero = hour->flag == 0 ? zeroByDefault : hour->flag == '0';
    result.twelveHour = hour->letter == 'I' || hour->letter == 'l';
    if (result.twelveHour) {
        result.amMarker = am.empty() ? "AM" : std::string(am);
        result.pmMarker = pm.empty() ? "PM" : std::string(pm);
        result.markerFirst = markerBeforeHour;
    }
    return result;
}

namespace {

// Text from the locale's own code set in UTF-8; empty when it cannot be converted.
std::string ToUtf8(const char* text, const char* codeset)
{
    if (text == nullptr)
        return {};
    const std::string_view input(text);
    bool ascii = true;
    for (const char c : input)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii || codeset == nullptr || *codeset == '\0' || std::strcmp(codeset, "UTF-8") == 0 ||
        std::strcmp(codeset, "utf8") == 0)
        return std::string(input);
    const iconv_t cd = ::iconv_open("UTF-8", codeset);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string result;
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    bool failed = false;
    for (;;) {
        char buffer[256];
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = ::iconv(cd, &in, &inLeft, &out, &outLeft);
        const int code = errno;
        result.append(buffer, static_cast<std::size_t>(out - buffer));
        if (done != static_cast<std::size_t>(-1))
            break;
        if (code != E2BIG) {
            failed = true;
            break;
        }
    }
    ::iconv_close(cd);
    return failed ? std::string() : result;
}

}  // namespace

ShortTimeFormat UserShortTimeFormat()
{
    // A locale object of its own, so that the program's global locale stays as it is.
    locale_t locale = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        locale = ::newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        return ShortTimeFormatFromPosix("%H:%M:%S", DefaultAmPmFormat, "AM", "PM");

#ifdef __GLIBC__
    // The code set that LC_TIME's strings are written in (CODESET belongs to LC_CTYPE,
    // which this locale object takes from "C").
    const char* codeset = ::nl_langinfo_l(_NL_TIME_CODESET, locale);
#else
    const char* codeset = nullptr;
    locale_t withCtype = ::newlocale(LC_CTYPE_MASK | LC_TIME_MASK, "", static_cast<locale_t>(0));
    std::string ctypeCodeset;
    if (withCtype != static_cast<locale_t>(0)) {
        ctypeCodeset = ::nl_langinfo_l(CODESET, withCtype);
        ::freelocale(withCtype);
        codeset = ctypeCodeset.c_str();
    }
#endif
    const std::string timeFormat = ToUtf8(::nl_langinfo_l(T_FMT, locale), codeset);
    const std::string timeFormatAmPm = ToUtf8(::nl_langinfo_l(T_FMT_AMPM, locale), codeset);
    const std::string am = ToUtf8(::nl_langinfo_l(AM_STR, locale), codeset);
    const std::string pm = ToUtf8(::nl_langinfo_l(PM_STR, locale), codeset);
    ::freelocale(locale);
    return ShortTimeFormatFromPosix(timeFormat, timeFormatAmPm, am, pm);
}

}  // namespace platform
