#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace bench {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration);
double Median(std::vector<double> values);

// Starts a program with extra environment variables (replacing inherited ones of the same name).
pid_t Start(const std::vector<std::string>& argv,
            const std::vector<std::pair<std::string, std::string>>& variables = {});
// Runs a program to its end; false unless it exits with 0.
bool Run(const std::vector<std::string>& argv);

void WriteBytes(const std::string& path, std::size_t size, unsigned seed);
void WriteText(const std::string& path, const std::string& text);
// Fills the eight slots of a program folder (ending in a separator) with saves of the size,
// and names and comments for them all in its settings file.
void FillSlots(const std::string& appDir, std::size_t saveSize);

// One measured figure and its floor, as bench/run reads them: "name<TAB>value<TAB>floor<TAB>unit".
void Report(const std::string& name, double value, double floor, const std::string& unit);

// Stops the program at the first failure of the measurement itself.
[[noreturn]] void Fail(const std::string& what);

}  // namespace bench
