#pragma once

#include <string>

#include "platform/Error.h"

// The Japanese reason shown below a failure's own message: what was done on which file and
// why, never the system's own (English) text; what another program said of its failure
// (rclone's message) follows on a line of its own. Every reason the user reads is made here.
[[nodiscard]] std::string ErrorReason(const platform::Error& error);
