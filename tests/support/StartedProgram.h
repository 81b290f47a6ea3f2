#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

// Starts arguments[0] (a path) with the arguments in a process of its own, its input empty
// and its output and error output into the named files (made anew; "/dev/null" for none).
// The process's id, or -1 when it could not be started.
pid_t StartProgram(std::vector<std::string> arguments, const std::string& output, const std::string& errors);
