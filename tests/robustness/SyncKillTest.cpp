// A sync killed at random moments, most of them inside the stretch where it writes: while it
// publishes eight changed saves of a megabyte, and while it takes them on the other
// machine. Afterwards every slot holds its old save or its new one, a save that left its
// slot is in the slot's history, every version that was there still is, the place holds
// only whole records that name whole saves, and the next syncs bring both machines together.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include "KillMoments.h"
#include "core/Places.h"
#include "core/SlotHistory.h"
#include "core/sync/FolderRemote.h"
#include "core/sync/PlaceCheck.h"
#include "platform/ContentHash.h"
#include "support/StartedProgram.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t Big = 1 << 20;
constexpr int KillsPerOperation = 45;

std::string Save(const std::string& tag, int slot)
{
    std::string content = tag + " " + std::to_string(slot) + ":";
    content.resize(Big, static_cast<char>('a' + slot));
    return content;
}

// Files are compared by their hashes: the state of two machines and a place is read some
// hundred times, and byte by byte that costs more than the syncs themselves.
std::string HashOf(const std::string& file)
{
    return platform::Sha256OfFile(file, Big * 4).value_or("(unreadable)");
}

std::string SaveHash(const std::string& tag, int slot)
{
    return platform::Sha256Of(Save(tag, slot));
}

// Two machines under a root, as the sync driver lays them out, and the place they share.
struct Machines {
    explicit Machines(std::string rootFolder) : root(std::move(rootFolder)) {}

    std::string Data(const std::string& machine) const { return root + "/" + machine + "/"; }
    std::string SlotFile(const std::string& machine, int slot) const
    {
        return Data(machine) + std::to_string(slot) + "/Vardsave.dat";
    }
    std::string HistoryFolder(const std::string& machine, int slot) const
    {
        return Data(machine) + "history/" + std::to_string(slot);
    }
    std::string Place() const { return root + "/place"; }
    void PutSaves(const std::string& machine, const std::string& tag) const
    {
        for (int slot = 1; slot <= SlotCount; ++slot) {
            WriteFile(SlotFile(machine, slot), Save(tag, slot));
            SetLastWriteTime(SlotFile(machine, slot), 1700000000 + slot);
        }
    }
    std::vector<std::string> Versions(const std::string& machine, int slot) const
    {
        std::vector<std::string> contents;
        for (const SlotHistory::Version& version : SlotHistory(HistoryFolder(machine, slot)).Versions())
            contents.push_back(HashOf(version.file));
        std::sort(contents.begin(), contents.end());
        return contents;
    }

    std::string root;
};

struct DriverRun {
    std::string output;
    bool killed = false;
};

// Runs the sync driver for the machine, to its end or killed with SIGKILL after the delay.
DriverRun RunSync(const Machines& at, const std::string& machine,
                  std::optional<std::chrono::microseconds> killAfter = {})
{
    const std::string output = at.root + "/driver-output";
    const pid_t child = StartProgram({SYNC_DRIVER, at.root, machine, at.Place()}, output, "/dev/null");
    EXPECT_GT(child, 0);
    DriverRun run;
    if (killAfter) {
        std::this_thread::sleep_for(*killAfter);
        run.killed = ::kill(child, SIGKILL) == 0;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    run.killed = run.killed && WIFSIGNALED(status);
    run.output = ReadFile(output);
    return run;
}

// The slots' and the place's files, the histories as the bytes of their versions.
struct State {
    std::map<std::string, std::string> slots;  // by machine and slot
    std::map<std::string, std::vector<std::string>> histories;
    std::map<std::string, std::string> place;  // and the machines' own sync files
    bool leftovers = false;
    friend bool operator==(const State&, const State&) = default;
};

State StateOf(const Machines& at)
{
    State state;
    for (const std::string machine : {"Desktop", "Deck"}) {
        for (int slot = 1; slot <= SlotCount; ++slot) {
            const std::string key = machine + " " + std::to_string(slot);
            state.slots[key] =
                fs::exists(FsPath(at.SlotFile(machine, slot))) ? HashOf(at.SlotFile(machine, slot)) : "(none)";
            state.histories[key] = at.Versions(machine, slot);
        }
        for (const std::string file : {"agreement.txt", "machine.txt"})
            state.place[machine + "/" + file] = ReadFile(at.Data(machine) + "sync/" + file);
        state.leftovers = state.leftovers || fs::exists(FsPath(at.Data(machine) + "sync/work"));
    }
    for (const auto& entry : fs::recursive_directory_iterator(FsPath(at.Place()))) {
        const std::string path = entry.path().string();
        if (path.find(".quilpik-") != std::string::npos)
            state.leftovers = true;
        else if (entry.is_regular_file())
            state.place[path.substr(at.Place().size())] = HashOf(path);
    }
    return state;
}

struct SyncKillCase {
    const char* name;
    const char* machine;     // the one whose sync is killed
    const char* followedBy;  // the other one's sync afterwards
    // From two machines agreed on the old saves: what changes before the killed sync.
    std::function<void(const Machines&)> change;
};

void PrintTo(const SyncKillCase& killCase, std::ostream* out)
{
    *out << killCase.name;
}

const SyncKillCase Cases[] = {
    {"publish", "Desktop", "Deck", [](const Machines& at) { at.PutSaves("Desktop", "new"); }},
    {"take", "Deck", "Desktop",
     [](const Machines& at) {
         at.PutSaves("Desktop", "new");
         ASSERT_NE(RunSync(at, "Desktop").output.find("done"), std::string::npos);
     }},
};

class SyncKillTest : public ::testing::TestWithParam<SyncKillCase> {
protected:
    // Two machines agreed on the old saves, then the case's change, under a root of its own.
    void SetUpIn(const Machines& at) const
    {
        fs::copy(FsPath(agreed.Path()), FsPath(at.root), fs::copy_options::recursive);
        GetParam().change(at);
    }

    void SetUp() override
    {
        const Machines at(agreed.Path());
        fs::create_directories(FsPath(at.Place()));
        at.PutSaves("Desktop", "old");
        for (const char* machine : {"Desktop", "Deck", "Desktop"})
            ASSERT_NE(RunSync(at, machine).output.find("done"), std::string::npos);
        for (int slot = 1; slot <= SlotCount; ++slot)
            ASSERT_EQ(HashOf(at.SlotFile("Deck", slot)), SaveHash("old", slot));
    }

    TempFolder agreed;
};

TEST_P(SyncKillTest, EverySlotHoldsItsOldOrItsNewSaveAndThePlaceStaysWhole)
{
    const SyncKillCase& operation = GetParam();
    TempFolder reference;
    const Machines whole(reference.Path() + "/root");
    SetUpIn(whole);
    const State before = StateOf(whole);
    const auto start = std::chrono::steady_clock::now();
    const DriverRun run = RunSync(whole, operation.machine);
    const auto duration =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_NE(run.output.find("done"), std::string::npos) << run.output;
    ASSERT_EQ(run.output.find("failure"), std::string::npos) << run.output;
    const State after = StateOf(whole);
    ASSERT_NE(before, after);

    KillMoments moments(duration, KillsPerOperation);
    SCOPED_TRACE(moments.Replay());
    while (moments.More()) {
        TempFolder folder;
        const Machines at(folder.Path() + "/root");
        SetUpIn(at);
        const std::chrono::microseconds delay = moments.Next();
        const bool killed = RunSync(at, operation.machine, delay).killed;
        const State now = StateOf(at);
        const bool unfinished = killed && now != after;
        const bool untouched = killed && now == before;
        moments.Saw(unfinished, untouched);

        for (const auto& [slot, save] : now.slots) {
            const std::string& old = before.slots.at(slot);
            EXPECT_TRUE(save == old || save == after.slots.at(slot))
                << operation.name << ": " << slot << " holds " << save.substr(0, 12) << " after a kill at "
                << delay.count() << " µs";
            const auto& versions = now.histories.at(slot);
            if (save != old) {
                EXPECT_NE(std::find(versions.begin(), versions.end(), old), versions.end())
                    << operation.name << ": the old save of " << slot << " is lost after a kill at " << delay.count();
            }
            for (const std::string& version : before.histories.at(slot))
                EXPECT_NE(std::find(versions.begin(), versions.end(), version), versions.end())
                    << operation.name << ": a version of " << slot << " is lost after a kill at " << delay.count();
        }
        FolderRemote place(at.Place());
        EXPECT_TRUE(PlaceIsConsistent(place, folder.Path() + "/check", false))
            << operation.name << " after a kill at " << delay.count() << " µs";

        // The next syncs of both machines bring them together, and the place is as after any sync.
        for (const char* machine : {operation.machine, operation.followedBy}) {
            const DriverRun next = RunSync(at, machine);
            const std::string told = std::string(machine) + " after a kill at " + std::to_string(delay.count()) +
                                     " µs:\n" + next.output;
            EXPECT_NE(next.output.find("done"), std::string::npos) << told;
            EXPECT_EQ(next.output.find("failure"), std::string::npos) << told;
            EXPECT_EQ(next.output.find("notice"), std::string::npos) << told;
        }
        for (int slot = 1; slot <= SlotCount; ++slot) {
            EXPECT_EQ(HashOf(at.SlotFile("Desktop", slot)), SaveHash("new", slot));
            EXPECT_EQ(HashOf(at.SlotFile("Deck", slot)), SaveHash("new", slot)) << "slot " << slot;
            EXPECT_EQ(at.Versions("Deck", slot), (std::vector<std::string>{SaveHash("old", slot)})) << "slot " << slot;
        }
        EXPECT_TRUE(PlaceIsConsistent(place, folder.Path() + "/check-after"));
        if (HasFailure())
            break;
    }
    std::cout << moments.BeforeTheEnd() << " of " << moments.Drawn() << " kills landed before the sync's end, "
              << moments.Inside() << " of them inside it\n";
    EXPECT_TRUE(moments.EnoughLanded()) << operation.name;
    EXPECT_GT(moments.Inside(), 0) << operation.name;
}

INSTANTIATE_TEST_SUITE_P(Syncs, SyncKillTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
