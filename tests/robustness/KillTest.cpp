// Each operation that writes is killed at random moments, most of them inside the copy of a
// save of several megabytes; afterwards every file is its old bytes or its new bytes, a
// slot's save that left its place is in that slot's history, every version that was there
// still is, and the history lists every version file with what its record says.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "DriverRuns.h"
#include "KillMoments.h"
#include "core/Messages.h"
#include "core/SlotHistory.h"
#include "support/TempFolder.h"

namespace {

constexpr std::size_t Big = 2 << 20;
// Kills drawn for each operation at the least.
constexpr int KillsPerOperation = 45;

struct KillCase {
    const char* name;
    std::function<void(const Layout&)> setUp;
    std::function<std::vector<std::string>(const Layout&)> arguments;
    // A content that must be somewhere once the game has ended: the game's progress.
    std::string progress;
};

// Test listings name the case instead of dumping its bytes.
void PrintTo(const KillCase& killCase, std::ostream* out)
{
    *out << killCase.name;
}

const std::string GameProgress = Content("game progress", Big);

const KillCase Cases[] = {
    {"launch",
     [](const Layout& at) {
         at.Put(at.SlotFile(1), Content("slot 1", Big));
         at.PutHistory(1, {Content("version 1 of 1", Big)});
         at.InstallGame(GameProgress);
     },
     [](const Layout&) { return std::vector<std::string>{"launch", "1"}; }, GameProgress},
    {"rescue",
     [](const Layout& at) {
         at.Put(at.SlotFile(1), Content("slot 1", Big), 1600000000);
         at.Put(at.GameSave(), Content("unstored", Big));
     },
     [](const Layout&) { return std::vector<std::string>{"start"}; }, {}},
    {"paste",
     [](const Layout& at) {
         at.Put(at.SlotFile(1), Content("slot 1", Big));
         at.Put(at.SlotFile(2), Content("slot 2", Big));
         at.PutHistory(2, {Content("version 1 of 2", Big), Content("version 2 of 2", Big)});
     },
     [](const Layout&) { return std::vector<std::string>{"paste", "1", "2"}; }, {}},
    {"delete",
     [](const Layout& at) {
         at.Put(at.SlotFile(2), Content("slot 2", Big));
         at.Put(at.GameSave(), Content("slot 2", Big));
     },
     [](const Layout&) { return std::vector<std::string>{"delete", "2"}; }, {}},
    {"export",
     [](const Layout& at) {
         at.PutSettings(at.Settings(), "program");
         at.Put(at.SlotFile(1), Content("slot 1", Big));
         at.Put(at.SlotFile(3), Content("slot 3", Big));
         at.PutSettings(at.SetSettings(), "set");
         at.Put(at.SetFile(2), Content("set 2", Big));
         at.Put(at.SetFile(3), Content("set 3", Big));
     },
     [](const Layout& at) { return std::vector<std::string>{"export", at.setDir}; }, {}},
    {"import",
     [](const Layout& at) {
         at.PutSettings(at.Settings(), "program");
         at.Put(at.SlotFile(1), Content("slot 1", Big));
         at.Put(at.SlotFile(3), Content("slot 3", Big));
         at.PutSettings(at.SetSettings(), "set");
         at.Put(at.SetFile(1), Content("set 1", Big));
         at.Put(at.SetFile(2), Content("set 2", Big));
         at.PutHistory(3, {Content("version 1 of 3", Big)});
     },
     [](const Layout& at) { return std::vector<std::string>{"import", at.setDir}; }, {}},
    {"restore",
     [](const Layout& at) {
         at.PutSettings(at.Settings(), "program");
         at.Put(at.SlotFile(1), Content("slot 1", Big));
         at.PutHistory(1, {Content("version 1 of 1", Big), Content("version 2 of 1", Big)});
     },
     [](const Layout&) { return std::vector<std::string>{"restore", "1"}; }, {}},
    {"settings store",
     [](const Layout& at) {
         // The store reads and writes the file once: the lines it keeps make it long enough
         // for the kills to land inside it.
         at.PutSettings(at.Settings(), "old", Big);
         for (int n = 1; n <= 8; ++n)
             at.Put(at.SlotFile(n), "save " + std::to_string(n));
     },
     [](const Layout&) { return std::vector<std::string>{"store"}; }, {}},
};

bool HoldsSomewhere(const Snapshot& files, const std::string& content)
{
    for (const auto& [path, bytes] : files) {
        if (bytes == content)
            return true;
    }
    return false;
}

bool Holds(const std::vector<std::string>& contents, const std::string& content)
{
    return std::find(contents.begin(), contents.end(), content) != contents.end();
}

std::vector<std::string> TemporaryContents(const Layout& at)
{
    std::vector<std::string> contents;
    for (const std::string& path : TemporaryFiles(at))
        contents.push_back(ReadFile(path));
    return contents;
}

std::vector<std::string> TrashedFiles(const Layout& at)
{
    std::vector<std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(FsPath(at.TrashFiles())))
        contents.push_back(ReadFile(entry.path().string()));
    return contents;
}

// Version files by their number alone and without the record, whose names carry the moment
// of each run.
Snapshot Comparable(const Snapshot& files)
{
    Snapshot comparable;
    for (const auto& [path, bytes] : files) {
        const auto history = path.find("/history/");
        if (history == std::string::npos)
            comparable[path] = bytes;
        else if (path.ends_with(".dat"))
            comparable[path.substr(0, path.rfind('/') + 9)] = bytes;
    }
    return comparable;
}

// The slot whose save the path is, 0 for none.
int SlotOf(const Layout& at, const std::string& path)
{
    for (int n = 1; n <= 8; ++n) {
        if (path == at.SlotFile(n).substr(at.root.size()))
            return n;
    }
    return 0;
}

class KillTest : public ::testing::TestWithParam<KillCase> {};

TEST_P(KillTest, EveryFileIsItsOldOrItsNewContent)
{
    const KillCase& operation = GetParam();

    // An uninterrupted run gives the new content of every file and the first late bound of
    // the kills.
    TempFolder reference;
    const Layout whole(reference.Path());
    operation.setUp(whole);
    const Snapshot before = Comparable(TakeSnapshot(whole));
    const auto start = std::chrono::steady_clock::now();
    const DriverRun run = RunDriver(whole, operation.arguments(whole));
    const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(run.Finished()) << run.output;
    ASSERT_EQ(run.output.find("error"), std::string::npos) << run.output;
    const Snapshot after = Comparable(TakeSnapshot(whole));
    ASSERT_NE(before, after);

    KillMoments moments(duration, KillsPerOperation);
    SCOPED_TRACE(moments.Replay());
    while (moments.More()) {
        TempFolder folder;
        const Layout at(folder.Path());
        operation.setUp(at);
        const std::chrono::microseconds delay = moments.Next();
        const bool killed = RunDriver(at, operation.arguments(at), delay).killed;
        at.WaitForGameEnd();
        const Snapshot now = Comparable(TakeSnapshot(at));
        // What the files show: the kill came before the operation's end when they are not
        // as after it or a copy's temporary file is left, and before its start when they
        // are all as before it.
        const bool leftovers = !TemporaryFiles(at).empty();
        const bool unfinished = killed && (now != after || leftovers);
        const bool untouched = killed && now == before && !leftovers;
        moments.Saw(unfinished, untouched);
        std::set<std::string> paths;
        for (const Snapshot* files : {&before, &after, &now})
            for (const auto& entry : *files)
                paths.insert(entry.first);
        for (const std::string& path : paths) {
            auto state = [&](const Snapshot& files) {
                const auto found = files.find(path);
                return found == files.end() ? std::string("(none)") : found->second;
            };
            const std::string current = state(now);
            // Between putting a save in place and bringing it back, the game folder holds
            // the slot's save and then the game's.
            const bool inPlaceForTheGame = !operation.progress.empty() &&
                                           path == at.GameSave().substr(at.root.size()) &&
                                           (current == Content("slot 1", Big) || current == operation.progress);
            // Between putting the old save into the trash and renaming its replacement into
            // place, the old bytes are in the trash and the new ones whole in their temporary file.
            const bool betweenTrashAndRename = current == "(none)" && Holds(TrashedFiles(at), state(before)) &&
                                               Holds(TemporaryContents(at), state(after));
            EXPECT_TRUE(current == state(before) || current == state(after) || inPlaceForTheGame ||
                        betweenTrashAndRename)
                << operation.name << ": " << path << " is neither its old nor its new content after a kill at "
                << delay.count() << " µs: " << current.substr(0, 40) << " (" << current.size() << " bytes)";
            // A slot's save that left its place is in the slot's history, a set's in the trash
            // (the game folder's copy of a deleted save goes for good).
            const bool leftItsPlace = path.ends_with("/Vardsave.dat") && path != at.GameSave().substr(at.root.size()) &&
                                      state(before) != "(none)" && current != state(before);
            if (leftItsPlace && SlotOf(at, path)) {
                EXPECT_TRUE(Holds(at.VersionContents(SlotOf(at, path)), state(before)))
                    << operation.name << ": the old " << path << " is neither in its place nor in its history";
            } else if (leftItsPlace) {
                EXPECT_TRUE(Holds(TrashedFiles(at), state(before)))
                    << operation.name << ": the old " << path << " is neither in its place nor in the trash";
            }
            // A version that was there is still a version, or the slot's save once more.
            if (path.find("/history/") != std::string::npos && state(before) != "(none)" && current == "(none)") {
                EXPECT_TRUE(HoldsSomewhere(now, state(before)))
                    << operation.name << ": the version " << path << " is lost after a kill at " << delay.count() << " µs";
            }
        }
        // Every version file is listed, and with its reason: its record entry is written first.
        for (int n = 1; n <= 8; ++n) {
            const auto versions = SlotHistory(at.HistoryFolder(n)).Versions();
            EXPECT_EQ(versions.size(), at.VersionContents(n).size()) << operation.name << ", slot " << n;
            for (const SlotHistory::Version& version : versions)
                EXPECT_NE(version.reason, LeaveReason::Unknown)
                    << operation.name << ": " << version.file << " after a kill at " << delay.count() << " µs";
        }
        if (!operation.progress.empty() && at.GameStarted()) {
            EXPECT_TRUE(HoldsSomewhere(now, operation.progress))
                << "the game's progress is lost after a kill at " << delay.count() << " µs";
        }
        if (HasFailure())
            break;
    }
    // Kills must land before the operation ends, or the test proves little.
    std::cout << moments.BeforeTheEnd() << " of " << moments.Drawn() << " kills landed before the operation's end, "
              << moments.Inside() << " of them inside it\n";
    EXPECT_TRUE(moments.EnoughLanded()) << operation.name;
}

INSTANTIATE_TEST_SUITE_P(Operations, KillTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A launch killed at any step (before its record, while the game runs, during the copy
// back, after it) and a start-up after the game has ended: the game's progress is in the
// launched slot, and the start-up asks only when it was not there yet.
TEST(LaunchKillTest, TheNextStartPutsTheProgressIntoTheLaunchedSlot)
{
    const KillCase& launch = Cases[0];
    TempFolder reference;
    const Layout whole(reference.Path());
    launch.setUp(whole);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunDriver(whole, launch.arguments(whole)).Finished());
    const auto duration = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);

    const unsigned seed = KillSeed();
    std::cout << "kill moments from seed " << seed << " (QUILPIK_KILL_SEED=" << seed << " replays them)\n";
    SCOPED_TRACE("QUILPIK_KILL_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    int asked = 0;
    for (int attempt = 0; attempt < KillsPerOperation; ++attempt) {
        TempFolder folder;
        const Layout at(folder.Path());
        launch.setUp(at);
        const std::chrono::microseconds delay(static_cast<long long>(share(random) * static_cast<double>(duration.count())));
        RunDriver(at, launch.arguments(at), delay);
        at.WaitForGameEnd();
        const bool alreadyInSlot = ReadFile(at.SlotFile(1)) == launch.progress;

        const DriverRun restart = RunDriver(at, {"start"});

        ASSERT_TRUE(restart.Finished()) << restart.output;
        const bool question = restart.output.find("confirm: " + messages::InterruptedLaunchQuestion(1)) != std::string::npos;
        asked += question;
        EXPECT_FALSE(question && alreadyInSlot) << "asked about a save already in its slot, kill at " << delay.count() << " µs";
        EXPECT_EQ(restart.output.find("plain: "), std::string::npos)
            << "a rescue after a kill at " << delay.count() << " µs:\n" << restart.output;
        if (at.GameStarted())
            EXPECT_EQ(ReadFile(at.SlotFile(1)), launch.progress) << "progress not in slot 1 after a kill at " << delay.count() << " µs";
        else
            EXPECT_EQ(ReadFile(at.SlotFile(1)), Content("slot 1", Big));
        EXPECT_FALSE(std::filesystem::exists(FsPath(at.LaunchRecord())));
        if (HasFailure())
            break;
    }
    std::cout << asked << " of " << KillsPerOperation << " start-ups asked to bring a save back\n";
    // Some kills must land while the game runs, or the test proves little.
    EXPECT_GT(asked, 0);
}

}  // namespace
