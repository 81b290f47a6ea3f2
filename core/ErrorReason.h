#pragma once

#include <string>

#include "platform/Error.h"

// The Japanese reason shown below a failure's own message: what was done on which file and
// why, never the system's own (English) text. Every reason the user reads is made here.
[[nodiscard]] std::string ErrorReason(const platform::Error& error);
