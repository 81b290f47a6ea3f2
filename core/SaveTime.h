#pragma once

#include <string>

#include "platform/Files.h"
#include "platform/Locale.h"

// The save time as the table shows it: "yyyy/mm/dd" and the short time without seconds,
// so that two saves written within the same minute show the same text.
[[nodiscard]] std::string FormatSaveTime(const platform::LocalTime& time, const platform::ShortTimeFormat& format);
