// The program dies while the game runs; the game saves and quits on its own. The next
// start-up puts the game's save into the slot the game was started from.

#include <chrono>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "DriverRuns.h"
#include "core/Messages.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"
#include "support/Within.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* Progress = "progress made after the crash";

struct CrashCase {
    const char* name;
    int slot;                    // launched
    std::set<int> occupied;      // before the launch
};

void PrintTo(const CrashCase& crash, std::ostream* out)
{
    *out << crash.name;
}

// Slot 3 is launched each time. It already holds a save in the first two cases and is empty in the
// third, where the game's save has nothing to replace.
const CrashCase CrashCases[] = {
    {"into_its_slot", 3, {1, 3}},
    {"with_all_eight_slots_occupied", 3, {1, 2, 3, 4, 5, 6, 7, 8}},
    {"after_a_new_game", 3, {1}},
};

std::string SlotContent(int n)
{
    return "slot " + std::to_string(n);
}

// Polled while the game runs in another process, so a log that does not exist yet counts as an
// event that has not happened.
bool Logged(const Layout& at, const std::string& event)
{
    std::error_code ignored;
    return fs::exists(FsPath(at.notes + "/game.log"), ignored) &&
           ReadFile(at.notes + "/game.log").find(event) != std::string::npos;
}

class CrashDuringGameTest : public ::testing::TestWithParam<CrashCase> {
protected:
    void SetUp() override
    {
#ifndef STAND_IN_GAME
        GTEST_SKIP() << "this build has no stand-in game";
#endif
    }
    TempFolder temp;
    ScopedVariables variables;
};

TEST_P(CrashDuringGameTest, TheNextStartBringsTheSaveIntoItsSlot)
{
#ifdef STAND_IN_GAME
    const CrashCase& crash = GetParam();
    const Layout at(temp.Path());
    for (const int n : crash.occupied)
        at.Put(at.SlotFile(n), SlotContent(n));
    fs::copy_file(STAND_IN_GAME, FsPath(at.gameDir + "JPvard.exe"));
    // The game plays on until the program is gone, then saves and quits.
    const std::string go = at.notes + "/go";
    // Set before the launch, because the driver gets a copy of this process's environment and the
    // game is started from the driver.
    variables.Set("VARDO_QUIL_LOG", at.notes + "/game.log");
    variables.Set("VARDO_QUIL_SCRIPT", "until=" + go + ";save=" + Progress + ";quit");

    // The start entry shows that the game is running. The go file does not exist yet, so the kill
    // lands before the game can save.
    const DriverRun killed =
        RunDriverKilledWhen(at, {"launch", std::to_string(crash.slot)}, [&] { return Logged(at, "start "); });
    ASSERT_TRUE(killed.killed) << killed.output;
    // The driver has been waited for by now, so whatever the game writes from here on is written
    // without it.
    WriteFile(go, "");
    // The save is read only after the quit entry; before that it could be missing or half written.
    ASSERT_TRUE(Within(std::chrono::seconds(30), [&] { return Logged(at, "quit"); }));
    ASSERT_EQ(ReadFile(at.GameSave()), Progress);

    const DriverRun restart = RunDriver(at, {"start"});

    ASSERT_TRUE(restart.Finished()) << restart.output;
    EXPECT_EQ(restart.output.find("plain: "), std::string::npos) << restart.output;  // no rescue
    EXPECT_NE(restart.output.find("confirm: " + messages::InterruptedLaunchQuestion(crash.slot)), std::string::npos)
        << restart.output;
    EXPECT_EQ(ReadFile(at.SlotFile(crash.slot)), Progress);
    // The other slots must keep their own content; in the third case that is slot 1 alone.
    for (const int n : crash.occupied) {
        if (n != crash.slot) {
            EXPECT_EQ(ReadFile(at.SlotFile(n)), SlotContent(n));
        }
    }
    EXPECT_FALSE(fs::exists(FsPath(at.GameSave())));
    EXPECT_FALSE(fs::exists(FsPath(at.LaunchRecord())));
    // The driver prints this from its slot table, so the table must show the slot as taken too,
    // even where it began empty.
    EXPECT_NE(restart.output.find("occupied " + std::to_string(crash.slot)), std::string::npos);
#endif
}

INSTANTIATE_TEST_SUITE_P(Crashes, CrashDuringGameTest, ::testing::ValuesIn(CrashCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
