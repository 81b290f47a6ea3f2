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
// The file's bytes; none for a file that is not there (yet).
std::string ReadText(const std::string& path);
// Fills the eight slots of a program folder (ending in a separator) with saves of the size,
// and names and comments for them all in its settings file.
void FillSlots(const std::string& appDir, std::size_t saveSize);

// What a figure must meet: at most a ratio to its floor, or below a value of its own.
struct Target {
    static Target Ratio(double most) { return {most, false}; }
    static Target Below(double value) { return {value, true}; }
    double limit;
    bool absolute;
};

// One measured figure, its floor and its target, as bench/run reads them:
// "name<TAB>value<TAB>floor<TAB>unit<TAB>target", the target "x1.5" or "<0.05".
void Report(const std::string& name, double value, double floor, const std::string& unit, Target target);

// Stops the program at the first failure of the measurement itself.
[[noreturn]] void Fail(const std::string& what);

}  // namespace bench
