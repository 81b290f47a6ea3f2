// Times the launch cycle and the save-file sets through the core, with windows that only
// keep time, beside plain copies of the same files.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "bench/Measure.h"
#include "bench/SyncBench.h"
#include "bench/TimingWindows.h"
#include "core/SlotKeeper.h"

namespace fs = std::filesystem;
using bench::Clock;
using bench::TimingWindows;

namespace {

// A plain copy that a figure is held against: cp with these options, and sync of the copy.
struct PlainCopy {
    std::string label;  // what the figure's name says of it, empty for plain cp
    std::vector<std::string> options;
    bench::Target target;
};

// Copies a file the plain way and makes it durable, onto a file of the same size where the
// program also replaces one (the slot's old save), else into a new file (the game folder's).
double TimeCopy(const std::string& source, const std::string& target, bool replacing,
                const std::vector<std::string>& options = {})
{
    fs::remove(target);
    if (replacing && (!fs::copy_file(source, target) || !bench::Run({"sync", target})))
        bench::Fail("cannot put a file to replace at " + target);
    std::vector<std::string> cp = {"cp", "--preserve=timestamps"};
    cp.insert(cp.end(), options.begin(), options.end());
    cp.insert(cp.end(), {source, target});
    const auto start = Clock::now();
    if (!bench::Run(cp) || !bench::Run({"sync", target}))
        bench::Fail("cp or sync of " + source + " failed");
    return bench::Seconds(Clock::now() - start);
}

// What the launch cycle's figures take further.
struct HistoryFigures {
    int versionsFirst = 0;  // launches before the timed ones, to fill the slot's history
    std::optional<bench::Target> restore;  // a restore of the oldest version, against the way back
};

// The launch cycle with a save of the size in slot 1: the way to the game against a plain
// copy into a new file (when a target is given), the way back against each plain copy over
// the old file. Each way back keeps the slot's old save as a version.
void BenchLaunch(const std::string& work, std::size_t size, const std::string& label, int runs,
                 std::optional<bench::Target> toGameTarget, const std::vector<PlainCopy>& copiesBack,
                 const HistoryFigures& history = {})
{
    const std::string app = work + "/launch-" + label + "/";
    fs::remove_all(app);
    for (int slot = 1; slot <= SlotCount; ++slot)
        fs::create_directories(SlotFolderIn(app, slot));
    bench::WriteBytes(SlotFileIn(app, 1), size, 1);
    // No sync; and room for every version the count allows, so that the count is what prunes.
    std::string own = "[QuilPik]\r\nSyncTo=\r\n";
    if (history.versionsFirst > 0)
        own += "HistoryBytes=" + std::to_string(std::uint64_t{size} * (history.versionsFirst + 1)) + "\r\n";
    bench::WriteText(app + SetSettingsName, own);
    const std::string floorDir = work + "/floor/";
    fs::create_directories(floorDir);

    TimingWindows windows;
    SlotKeeper keeper(windows, windows);
    if (keeper.Start(app + "QUILPIK") != SlotKeeper::Started::Yes)
        bench::Fail("the game is not installed in WINEPREFIX");
    std::vector<double> toGame, fromGame, newCopies, restores;
    std::vector<std::vector<double>> replacingCopies(copiesBack.size());
    for (int run = 0; run < history.versionsFirst; ++run)
        keeper.Launches().Launch(1);
    if (keeper.History().Versions(1).size() != static_cast<std::size_t>(history.versionsFirst))
        bench::Fail("the way back did not fill the history");
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        keeper.Launches().Launch(1);
        const auto end = Clock::now();
        if (!fs::exists(SlotFileIn(app, 1)) || fs::exists(keeper.Where().GameSaveFile()))
            bench::Fail("the launch cycle did not bring the save back");
        toGame.push_back(bench::Seconds(windows.gameStarted - start));
        fromGame.push_back(bench::Seconds(end - windows.gameEnded));
        if (toGameTarget)
            newCopies.push_back(TimeCopy(SlotFileIn(app, 1), floorDir + SaveFileName, false));
        for (std::size_t i = 0; i < copiesBack.size(); ++i)
            replacingCopies[i].push_back(TimeCopy(SlotFileIn(app, 1), floorDir + SaveFileName, true, copiesBack[i].options));
    }
    for (int run = 0; history.restore && run < runs; ++run) {
        const std::string oldest = keeper.History().Versions(1).back().id;
        const auto start = Clock::now();
        if (keeper.History().Restore(1, oldest) != CommandOutcome::Done)
            bench::Fail("the restore of a version failed");
        restores.push_back(bench::Seconds(Clock::now() - start));
    }
    keeper.Stop();
    if (history.restore)
        bench::Report("launch " + label + ": restore of a version", bench::Median(restores), bench::Median(fromGame), "s",
                      *history.restore);
    if (toGameTarget)
        bench::Report("launch " + label + ": to the game started", bench::Median(toGame), bench::Median(newCopies), "s",
                      *toGameTarget);
    for (std::size_t i = 0; i < copiesBack.size(); ++i)
        bench::Report("launch " + label + ": game end to slot updated" + copiesBack[i].label, bench::Median(fromGame),
                      bench::Median(replacingCopies[i]), "s", copiesBack[i].target);
}

void BenchSets(const std::string& work, int runs)
{
    const std::string app = work + "/sets-app/";
    const std::string set = work + "/set/";
    const std::string tree = work + "/floor-tree/";
    fs::remove_all(app);
    fs::remove_all(set);
    bench::FillSlots(app, 1 << 20);

    TimingWindows windows;
    SlotKeeper keeper(windows, windows);
    if (keeper.Start(app + "QUILPIK") != SlotKeeper::Started::Yes)
        bench::Fail("the game is not installed in WINEPREFIX");
    std::vector<double> exports, imports, floors;
    const auto timed = [&](auto work) {
        windows.pausedMilliseconds = 0;
        const auto start = Clock::now();
        work();
        const double total = bench::Seconds(Clock::now() - start);
        if (windows.pausedMilliseconds != 1200)
            bench::Fail("the pauses were not the 1.2 s expected");
        return total - windows.pausedMilliseconds / 1000.0;
    };
    for (int run = 0; run < runs; ++run) {
        exports.push_back(timed([&] { keeper.Sets().Export(set); }));
        imports.push_back(timed([&] { keeper.Sets().Import(set); }));
        for (int slot = 1; slot <= SlotCount; ++slot)
            if (!fs::exists(SlotFileIn(set, slot)))
                bench::Fail("the export left out slot " + std::to_string(slot));

        fs::remove_all(tree);
        std::vector<std::string> sync = {"sync", tree + SetSettingsName};
        for (int slot = 1; slot <= SlotCount; ++slot)
            sync.push_back(SlotFileIn(tree, slot));
        const auto start = Clock::now();
        if (!bench::Run({"cp", "-a", app, tree}) || !bench::Run(sync))
            bench::Fail("cp -a or sync of the slots failed");
        floors.push_back(bench::Seconds(Clock::now() - start));
    }
    keeper.Stop();
    const double floor = bench::Median(floors);
    bench::Report("export of 8 slots of 1 MB", bench::Median(exports), floor, "s", bench::Target::Ratio(1.2));
    bench::Report("import of 8 slots of 1 MB", bench::Median(imports), floor, "s", bench::Target::Ratio(1.2));
}

// A stand-in for rclone first on the PATH, which notes each run of it in the file and fails.
void CountRcloneRuns(const std::string& work, const std::string& runs)
{
    const std::string folder = work + "/rclone-counted";
    fs::create_directories(folder);
    const std::string program = folder + "/rclone";
    bench::WriteText(program, "#!/bin/sh\necho \"$*\" >> '" + runs + "'\nexit 1\n");
    fs::permissions(program, fs::perms::owner_all);
    setenv("PATH", (folder + ":" + std::getenv("PATH")).c_str(), 1);
}

}  // namespace

int main(int argc, char* argv[])
{
    // "--copy-on-write NAME" times only the 64 MB way back, on a file system (NAME) that
    // shares data between copies, against cp with and without such sharing; "--sets" only
    // the export and the import; "--sync" only the sync.
    std::string copyOnWrite;
    std::string alone;
    if (argc == 6 && std::string(argv[1]) == "--copy-on-write") {
        copyOnWrite = argv[2];
        argv += 2;
        argc -= 2;
    } else if (argc == 5 && (std::string(argv[1]) == "--sets" || std::string(argv[1]) == "--sync")) {
        alone = argv[1];
        ++argv;
        --argc;
    }
    if (argc != 4) {
        std::cerr << "usage: bench_core [--copy-on-write NAME | --sets | --sync] WORK_FOLDER PREFIX RUNS\n";
        return 2;
    }
    const std::string work = fs::absolute(argv[1]).string();
    setenv("WINEPREFIX", fs::absolute(argv[2]).c_str(), 1);
    const int runs = std::atoi(argv[3]);
    fs::create_directories(work);
    // The saves that each export and import replace go to a trash in the work folder, on
    // its volume, not into the user's own (read once a process, so set before any use).
    setenv("HOME", work.c_str(), 1);
    setenv("XDG_DATA_HOME", (work + "/data").c_str(), 1);

    using bench::Target;
    if (!copyOnWrite.empty()) {
        BenchLaunch(work, 64 << 20, "64 MB on " + copyOnWrite, runs, std::nullopt,
                    {{" (cp --reflink=always)", {"--reflink=always"}, Target::Ratio(1.1)},
                     {" (cp --reflink=never)", {"--reflink=never"}, Target::Ratio(0.2)}});
        return 0;
    }
    if (alone == "--sets") {
        BenchSets(work, runs);
        return 0;
    }
    if (alone == "--sync") {
        BenchSync(work + "/sync", runs);
        return 0;
    }
    // With SyncTo empty a launch starts no rclone: every run of one is counted.
    const std::string rcloneRuns = work + "/rclone-runs.txt";
    const std::string path = std::getenv("PATH");
    CountRcloneRuns(work, rcloneRuns);
    BenchLaunch(work, 1 << 20, "1 MB", runs, Target::Ratio(1.5), {{"", {}, Target::Ratio(1.5)}});
    BenchLaunch(work, 64 << 20, "64 MB", runs, Target::Ratio(1.5), {{"", {}, Target::Ratio(1.05)}});
    // 20 versions kept: each way back keeps one more and sends the oldest to the trash.
    BenchLaunch(work, 64 << 20, "64 MB with a full history", runs, std::nullopt, {{"", {}, Target::Ratio(0.3)}},
                {20, Target::Ratio(1.05)});
    const std::string counted = bench::ReadText(rcloneRuns);
    bench::Report("launches with SyncTo empty: starts of rclone",
                  static_cast<double>(std::count(counted.begin(), counted.end(), '\n')), 0, "starts", Target::Below(1));
    setenv("PATH", path.c_str(), 1);
    BenchSets(work, runs);
    BenchSync(work + "/sync", runs);
}
