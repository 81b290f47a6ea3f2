#pragma once

// Ends the stand-in game as a crash of the real one would: on Linux of a segmentation fault,
// on Windows with the status of an access violation (0xC0000005).
[[noreturn]] void Crash();
