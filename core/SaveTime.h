#pragma once

#include <string>

#include "platform/Files.h"
#include "platform/Locale.h"

// The save time as the table shows it: "yyyy/mm/dd" and the short time without seconds,
// so that two saves written within the same minute show the same text.
[[nodiscard]] std::string FormatSaveTime(const platform::LocalTime& time, const platform::ShortTimeFormat& format);
// The short time alone, as the user's format gives hours and minutes.
[[nodiscard]] std::string FormatShortTime(const platform::LocalTime& time, const platform::ShortTimeFormat& format);
// The file's last-write time so; empty when it cannot be read.
[[nodiscard]] std::string SaveTimeText(const std::string& file, const platform::ShortTimeFormat& format);
