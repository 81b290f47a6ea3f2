/*
 * Carries the benches' measurements from prepared files to printed figures. Random saves and
 * settings text are written first, child processes supply the plain copies to compare with, and
 * the medians of the timings go out as tab-separated lines. A failed start or write ends the whole
 * process through Fail, so callers get no error back from those.
 */
#include "bench/Measure.h"
#include "core/Places.h"

#include "platform/posix/ChildEnvironment.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include <spawn.h>
#include <sys/wait.h>


namespace bench {

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// Needs at least one value. An even count takes the mean of the middle two: 4, 1, 3, 2 sorts to 1,
// 2, 3, 4 and gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

pid_t Start(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& variables)
{
    platform::ChildEnvironment environment(variables);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // The argument array must end in a null pointer; the others point into the caller's strings,
    // which outlive the spawn call.
    args.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environment.Get()) != 0)
        Fail("cannot start " + argv[0]);
    // The child is still running here, and the caller has to wait for it, as Run does.
    return pid;
}

bool Run(const std::vector<std::string>& argv)
{
    const pid_t pid = Start(argv);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    // A child ended by a signal has no exit code, so it counts as failed too.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void WriteBytes(const std::string& path, std::size_t size, unsigned seed)
{
    // Random bytes, so that no layer below can make the copy cheaper than a real save's.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    WriteText(path, bytes);
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // The stream buffers, so a full disk may only show at the flush.
    if (!out.flush())
        Fail("cannot write " + path);
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void FillSlots(const std::string& appDir, std::size_t saveSize)
{
    std::string settings;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        std::filesystem::create_directories(SlotFolderIn(appDir, slot));
        // The slot number is the seed: each slot's bytes differ, yet repeat from run to run.
        WriteBytes(SlotFileIn(appDir, slot), saveSize, slot);
        settings += "[P" + std::to_string(slot) + "]\r\nName=Player " + std::to_string(slot) +
                    "\r\nComment=Chapter " + std::to_string(slot) + "\r\n";
    }
    WriteText(appDir + SetSettingsName, settings);
}

void Report(const std::string& name, double value, double floor, const std::string& unit, Target target)
{
    std::printf("%s\t%.6f\t%.6f\t%s\t%s%g\n", name.c_str(), value, floor, unit.c_str(), target.absolute ? "<" : "x",
                target.limit);
    // Into a pipe, stdout is buffered in blocks; the flush passes each figure on at once.
    std::fflush(stdout);
}

void Fail(const std::string& what)
{
    std::cerr << "bench: " << what << '\n';
    // Exiting does not unwind the stack, so destructors of the callers' local objects do not run.
    std::exit(2);
}

}  // namespace bench
