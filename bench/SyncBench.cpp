#include "bench/SyncBench.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/Measure.h"
#include "bench/TimingWindows.h"
#include "bench/WebDavServer.h"
#include "core/Places.h"
#include "core/SettingsFile.h"
#include "core/SlotKeeper.h"

namespace fs = std::filesystem;
using bench::Clock;

namespace {

constexpr const char* Place = "dav:slots";
constexpr std::size_t SaveSize = 1 << 20;

// A machine: a program folder of its own, its slots kept by the program's keeper, which syncs
// them with the place.
struct Machine {
    Machine(const std::string& folder, const std::string& name, bool filled) : app(folder)
    {
        fs::remove_all(app);
        fs::create_directories(app);
        if (filled)
            bench::FillSlots(app, SaveSize);
        std::string settings;
        if (filled)
            settings = bench::ReadText(app + SetSettingsName);
        bench::WriteText(app + SetSettingsName, settings + "[" + OwnSection + "]\r\n" + SyncToKey + "=" + Place +
                                                    "\r\n" + DeviceNameKey + "=" + name + "\r\n");
        keeper.OpenWithoutGame(app + "QUILPIK");
    }
    ~Machine() { keeper.Stop(); }

    // One sync, which must change every slot it names the way given, and no other.
    double TimeSync(SlotChange::What change, int slots)
    {
        const auto start = Clock::now();
        const SyncOutcome outcome = keeper.Sync().Run(SyncOccasion::Asked);
        const double seconds = bench::Seconds(Clock::now() - start);
        if (outcome.what != SyncOutcome::What::Synced)
            bench::Fail("the sync did not get through");
        const auto& changes = outcome.report.changes;
        if (static_cast<int>(changes.size()) != slots ||
            !std::all_of(changes.begin(), changes.end(), [&](const SlotChange& each) { return each.what == change; }))
            bench::Fail("the sync changed " + std::to_string(changes.size()) + " slots, not " + std::to_string(slots));
        return seconds;
    }

    std::string app;
    bench::TimingWindows windows;
    SlotKeeper keeper{windows, windows};
};

double TimeRclone(const std::vector<std::string>& arguments)
{
    const auto start = Clock::now();
    if (!bench::RunRclone(arguments))
        bench::Fail("rclone " + arguments.front() + " failed");
    return bench::Seconds(Clock::now() - start);
}

}  // namespace

void BenchSync(const std::string& work, int runs)
{
    fs::remove_all(work);
    const std::string config = work + "/rclone.conf";
    bench::WebDavServer server(work + "/served", config);
    // Both the program's rclone and the floor's find the server's remote through it.
    setenv("RCLONE_CONFIG", config.c_str(), 1);

    // Two machines that agree on eight slots: the first publishes them, the second takes them,
    // and the first reads what the second published then.
    Machine first(work + "/sync-first/", "First", true);
    Machine second(work + "/sync-second/", "Second", false);
    first.TimeSync(SlotChange::What::Published, SlotCount);
    second.TimeSync(SlotChange::What::Took, SlotCount);
    first.TimeSync(SlotChange::What::Published, 0);

    std::vector<double> unchanged, listings, publishes, uploads, takes, downloads;
    for (int run = 0; run < runs; ++run) {
        unchanged.push_back(first.TimeSync(SlotChange::What::Published, 0));
        listings.push_back(TimeRclone({"lsjson", "-R", Place}));
    }
    for (int run = 0; run < runs; ++run) {
        // The same eight files for the floor's copies, to a new folder of the place and back
        // into a new local one.
        const std::string up = work + "/floor-up-" + std::to_string(run) + "/";
        const std::string down = work + "/floor-down-" + std::to_string(run) + "/";
        const std::string remote = "dav:floor/" + std::to_string(run);
        fs::create_directories(up);
        for (int slot = 1; slot <= SlotCount; ++slot) {
            bench::WriteBytes(SlotFileIn(first.app, slot), SaveSize, 100 * (run + 1) + slot);
            fs::copy_file(SlotFileIn(first.app, slot), up + std::to_string(slot) + ".dat");
        }
        publishes.push_back(first.TimeSync(SlotChange::What::Published, SlotCount));
        uploads.push_back(TimeRclone({"copy", up, remote}));
        takes.push_back(second.TimeSync(SlotChange::What::Took, SlotCount));
        downloads.push_back(TimeRclone({"copy", remote, down}));
        for (int slot = 1; slot <= SlotCount; ++slot) {
            if (fs::file_size(down + std::to_string(slot) + ".dat") != SaveSize ||
                fs::file_size(SlotFileIn(second.app, slot)) != SaveSize)
                bench::Fail("a copy of slot " + std::to_string(slot) + " is not whole");
        }
    }
    using bench::Target;
    bench::Report("sync of 8 slots of 1 MB with nothing changed (rclone lsjson -R)", bench::Median(unchanged),
                  bench::Median(listings), "s", Target::Ratio(1.5));
    bench::Report("sync publishing 8 changed slots of 1 MB (rclone copy to the place)", bench::Median(publishes),
                  bench::Median(uploads), "s", Target::Ratio(1.3));
    bench::Report("sync taking them on the second machine (rclone copy from the place)", bench::Median(takes),
                  bench::Median(downloads), "s", Target::Ratio(1.3));
}
