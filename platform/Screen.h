#pragma once

#include <optional>

// The screen that the program's windows open on.
namespace platform {

struct ScreenSize {
    int width;
    int height;
};

// In pixels: the X server's default screen of $DISPLAY on Linux, asked before any toolkit
// starts; the primary monitor on Windows. None without a display.
[[nodiscard]] std::optional<ScreenSize> PrimaryScreenSize();

}  // namespace platform
