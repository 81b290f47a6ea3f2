/*
 * Checks how a short time format is derived from POSIX locale data, in two layers. Table cases
 * hand format and marker strings straight to platform::ShortTimeFormatFromPosix, so they need no
 * installed locale. The later tests call platform::UserShortTimeFormat, whose answer depends on
 * the environment, so the variables are set before the call. Both layers compare with values built
 * by the same two helpers. PrintTo sits in namespace platform because GoogleTest finds it by
 * argument-dependent lookup.
 */
#include "platform/Locale.h"

#include <gtest/gtest.h>

// The POSIX backend reads LC_TIME through nl_langinfo.

#include <clocale>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "platform/Files.h"
#include "platform/posix/LocalePosix.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

namespace platform {
// For readable failure messages.
void PrintTo(const ShortTimeFormat& format, std::ostream* out)
{
    *out << (format.twelveHour ? "12h" : "24h") << (format.leadingZero ? " 0" : " no-0")
         << " am=\"" << format.amMarker << "\" pm=\"" << format.pmMarker << "\""
         << (format.markerFirst ? " marker-first" : "");
}
}  // namespace platform

using platform::ShortTimeFormat;

namespace {

// Markers and their position keep ShortTimeFormat's defaults. A 24-hour case therefore expects
// nothing of the locale's markers: ja_JP passes 午前 and 午後, yet expects plain TwentyFour().
ShortTimeFormat TwentyFour(bool leadingZero = true)
{
    ShortTimeFormat format;
    format.leadingZero = leadingZero;
    return format;
}

ShortTimeFormat Twelve(bool leadingZero, std::string am, std::string pm, bool markerFirst)
{
    ShortTimeFormat format;
    format.twelveHour = true;
    format.leadingZero = leadingZero;
    format.amMarker = std::move(am);
    format.pmMarker = std::move(pm);
    format.markerFirst = markerFirst;
    return format;
}

}  // namespace

// Outside the anonymous namespace: GoogleTest's parameterised tests hold one.
struct LocaleCase {
    const char* name;
    const char* timeFormat;      // T_FMT
    // Matters where timeFormat is "%r", which stands for this format. Otherwise timeFormat decides
    // alone: en_GB has "%T" there and "%l" here, and expects 24 hours.
    const char* timeFormatAmPm;  // T_FMT_AMPM
    const char* am;
    const char* pm;
    ShortTimeFormat expected;
};

// GoogleTest prints a parameter through this operator. The cases are numbered in the test names,
// as no name generator is given, so this text tells which one failed.
std::ostream& operator<<(std::ostream& out, const LocaleCase& c)
{
    return out << c.name;
}

class ShortTimeFormatFromPosix : public testing::TestWithParam<LocaleCase> {};

TEST_P(ShortTimeFormatFromPosix, FindsHoursZeroAndMarkers)
{
    const LocaleCase& c = GetParam();
    // The platform:: qualifier is needed: inside the test body the bare name means the fixture
    // class, not the function.
    EXPECT_EQ(platform::ShortTimeFormatFromPosix(c.timeFormat, c.timeFormatAmPm, c.am, c.pm),
              c.expected);
}

// In zh_HK "%p" comes before "%I", so the marker is expected first. In en_US "%r" leads to
// "%I:%M:%S %p": 12 hours, leading zero, marker last.
INSTANTIATE_TEST_SUITE_P(
    GlibcLocales, ShortTimeFormatFromPosix,
    testing::Values(
        // The values of glibc's locales.
        LocaleCase{"C", "%H:%M:%S", "%I:%M:%S %p", "AM", "PM", TwentyFour()},
        LocaleCase{"en_US", "%r", "%I:%M:%S %p", "AM", "PM", Twelve(true, "AM", "PM", false)},
        LocaleCase{"ja_JP", "%H時%M分%S秒", "%p%I時%M分%S秒", "午前", "午後", TwentyFour()},
        LocaleCase{"de_DE", "%T", "", "", "", TwentyFour()},
        LocaleCase{"ko_KR", "%H시 %M분 %S초", "%p %I시 %M분 %S초", "오전", "오후", TwentyFour()},
        LocaleCase{"zh_CN", "%H时%M分%S秒", "%p %I时%M分%S秒", "上午", "下午", TwentyFour()},
        LocaleCase{"zh_HK", "%p %I時%M分%S秒 %Z", "%p %I:%M:%S", "上午", "下午",
                   Twelve(true, "上午", "下午", true)},
        LocaleCase{"en_GB", "%T", "%l:%M:%S %P %Z", "am", "pm", TwentyFour()},
        LocaleCase{"el_GR", "%r", "%I:%M:%S %p", "πμ", "μμ", Twelve(true, "πμ", "μμ", false)}));

// Flags override a conversion's own padding: "%l" expects no zero but "%0l" does, and "%I" expects
// one but "%-I" does not. "%%" must be consumed as a pair: "%%p %H:%M" holds a literal percent
// sign and the letter p, while "%%%p" holds a percent sign and then a real marker. Twelve-hour
// cases with empty markers expect AM and PM, and a format without an hour expects the 24-hour
// default.
INSTANTIATE_TEST_SUITE_P(
    Synthetic, ShortTimeFormatFromPosix,
    testing::Values(
        LocaleCase{"%l", "%l:%M:%S %p", "", "AM", "PM", Twelve(false, "AM", "PM", false)},
        LocaleCase{"%-I", "%-I:%M %p", "", "am", "pm", Twelve(false, "am", "pm", false)},
        LocaleCase{"%_I", "%_I:%M %p", "", "am", "pm", Twelve(false, "am", "pm", false)},
        LocaleCase{"%0l", "%0l:%M %p", "", "am", "pm", Twelve(true, "am", "pm", false)},
        LocaleCase{"%k", "%k:%M:%S", "", "AM", "PM", TwentyFour(false)},
        LocaleCase{"%-H", "%-H:%M", "", "AM", "PM", TwentyFour(false)},
        LocaleCase{"%0k", "%0k:%M", "", "", "", TwentyFour(true)},
        LocaleCase{"%OH", "%OH:%OM", "", "", "", TwentyFour(true)},
        LocaleCase{"%R", "%R", "", "", "", TwentyFour(true)},
        LocaleCase{"%p before", "%p %I:%M", "", "午前", "午後", Twelve(true, "午前", "午後", true)},
        LocaleCase{"%P before %l", "%P%l:%M", "", "am", "pm", Twelve(false, "am", "pm", true)},
        LocaleCase{"%p after", "%I:%M %p", "", "a.m.", "p.m.", Twelve(true, "a.m.", "p.m.", false)},
        LocaleCase{"%r, marker first", "%r", "%p %l:%M:%S", "오전", "오후",
                   Twelve(false, "오전", "오후", true)},
        LocaleCase{"%r, empty T_FMT_AMPM", "%r", "", "AM", "PM", Twelve(true, "AM", "PM", false)},
        LocaleCase{"12h, empty markers", "%I:%M %p", "", "", "", Twelve(true, "AM", "PM", false)},
        LocaleCase{"12h, no %p", "%I:%M", "", "AM", "PM", Twelve(true, "AM", "PM", false)},
        LocaleCase{"%% is no conversion", "%%p %H:%M", "", "AM", "PM", TwentyFour()},
        LocaleCase{"%%%p", "%%%p %I:%M", "", "AM", "PM", Twelve(true, "AM", "PM", true)},
        LocaleCase{"no hour", "%M:%S", "", "AM", "PM", TwentyFour()},
        LocaleCase{"empty", "", "", "AM", "PM", TwentyFour()},
        LocaleCase{"trailing %", "%H:%M %", "", "", "", TwentyFour()}));

TEST(UserShortTimeFormat, ReadsTheCLocale)
{
    // LC_ALL takes precedence over LC_TIME, so setting LC_TIME alone would let an LC_ALL from the
    // caller's environment decide the result.
    ScopedVariable all("LC_ALL", "C.UTF-8");
    ScopedVariable time("LC_TIME", "C.UTF-8");
    EXPECT_EQ(platform::UserShortTimeFormat(), TwentyFour());
}

TEST(UserShortTimeFormat, FallsBackToTheCLocaleForAnUnknownLocale)
{
    ScopedVariable all("LC_ALL", "xx_NOWHERE.UTF-8");
    EXPECT_EQ(platform::UserShortTimeFormat(), TwentyFour());
}

TEST(UserShortTimeFormat, LeavesTheProgramsLocaleAlone)
{
    // Copied into a string, since a later setlocale call may overwrite the storage behind the
    // returned pointer. A null locale only queries.
    const std::string before = std::setlocale(LC_TIME, nullptr);
    ScopedVariable all("LC_ALL", "C.UTF-8");
    static_cast<void>(platform::UserShortTimeFormat());
    EXPECT_EQ(std::setlocale(LC_TIME, nullptr), before);
}

// Locales in other code sets than UTF-8, built with localedef into a folder of the test's
// own (LOCPATH): the markers come out in UTF-8.
TEST(UserShortTimeFormat, ConvertsMarkersFromTheLocalesCodeSet)
{
    TempFolder folder;
    const std::string command = "localedef -i el_GR -f ISO-8859-7 '" + (folder / "el_GR.ISO-8859-7") +
                                "' >/dev/null 2>&1 && localedef -i zh_HK -f BIG5-HKSCS '" +
                                (folder / "zh_HK.BIG5-HKSCS") + "' >/dev/null 2>&1";
    // The && chain gives a non-zero status if either build fails, and the test is then skipped
    // rather than failed.
    if (std::system(command.c_str()) != 0 || !platform::FolderExists(folder / "zh_HK.BIG5-HKSCS"))
        GTEST_SKIP() << "localedef or its locale sources (el_GR, zh_HK) are not at hand";

    // glibc looks for locales in this folder. Declared after folder, the variable is destroyed
    // before the folder is.
    ScopedVariable path("LOCPATH", folder.Path());
    {
        // Each Greek letter is one byte in ISO-8859-7 and two in UTF-8, so unconverted markers
        // could not equal the expected ones.
        ScopedVariable all("LC_ALL", "el_GR.ISO-8859-7");
        EXPECT_EQ(platform::UserShortTimeFormat(), Twelve(true, "πμ", "μμ", false));
    }
    {
        ScopedVariable all("LC_ALL", "zh_HK.BIG5-HKSCS");
        EXPECT_EQ(platform::UserShortTimeFormat(), Twelve(true, "上午", "下午", true));
    }
    {
        // LC_TIME alone decides, even when LC_CTYPE is another locale.
        ScopedVariable all("LC_ALL", "");
        // The marker bytes are in LC_TIME's code set, BIG5-HKSCS. Reading them by LC_CTYPE's UTF-8
        // would not give 上午 and 下午.
        ScopedVariable ctype("LC_CTYPE", "C.UTF-8");
        ScopedVariable time("LC_TIME", "zh_HK.BIG5-HKSCS");
        EXPECT_EQ(platform::UserShortTimeFormat(), Twelve(true, "上午", "下午", true));
    }
}
