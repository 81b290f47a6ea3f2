/*
 * Builds the text that shows when a save was written: SaveTimeText fetches the file's last-write
 * time and passes it to FormatSaveTime, which puts the date before the clock text from
 * FormatShortTime.
 */
#include "core/SaveTime.h"

#include <cstdio>

std::string FormatSaveTime(const platform::LocalTime& time, const platform::ShortTimeFormat& format)
{
    char date[32];
    std::snprintf(date, sizeof date, "%04d/%02d/%02d", time.year, time.month, time.day);
    return std::string(date) + " " + FormatShortTime(time, format);
}

std::string FormatShortTime(const platform::LocalTime& time, const platform::ShortTimeFormat& format)
{
    int hour = time.hour;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    if (format.twelveHour)
        hour = hour % 12 == 0 ? 12 : hour % 12;
    char clock[16];
    std::snprintf(clock, sizeof clock, format.leadingZero ? "%02d:%02d" : "%d:%02d", hour, time.minute);

    std::string shortTime = clock;
    if (format.twelveHour) {
        // Chosen by the full hour, since `hour` is already 12 for midnight and noon alike.
        const std::string& marker = time.hour < 12 ? format.amMarker : format.pmMarker;
        shortTime = format.markerFirst ? marker + " " + shortTime : shortTime + " " + marker;
    }
    return shortTime;
}

std::string SaveTimeText(const std::string& file, const platform::ShortTimeFormat& format)
{
    const auto written = platform::LastWriteLocalTime(file);
    return written ? FormatSaveTime(*written, format) : std::string();
}
