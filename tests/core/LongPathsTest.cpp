#include <algorithm>
#include <string>
#include <vector>

#include "SlotsFixture.h"
#include "platform/Files.h"
#include "platform/InstanceLock.h"
#include "platform/Paths.h"

// The program's folder deeper than the 260 characters that Windows once allowed a whole path
// (on Windows the program's manifest asks for longer ones, which Wine gives): the slots, the
// settings file, the histories, a set of the same depth, the lock and the launch cycle work
// there as anywhere.
class LongPathsTest : public SlotsTest {
protected:
    LongPathsTest()
    {
        std::string deep;
        for (char letter = 'a'; letter < 'g'; ++letter)
            deep += "/" + std::string(48, letter);
        appDir = NativePath(temp / ("program" + deep)) + platform::PathSeparator;
        exePath = appDir + "QUILPIK";
        setDir = NativePath(temp / ("set" + deep));
    }

    // The message boxes that say something failed.
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const std::string& message : windows.Messages()) {
            if (message.starts_with("error: ") || message.starts_with("confirm, no by default: "))
                errors.push_back(message);
        }
        return errors;
    }

    std::string setDir;
};

TEST_F(LongPathsTest, TheSlotsTheirHistoriesTheSettingsAndASetWorkThere)
{
    ASSERT_GT(SlotFile(1).size(), 300u);
    PutSlot(1, "deep down", At(2024, 3, 4, 5, 6));
    Start();
    for (int n = 1; n <= 8; ++n)
        EXPECT_TRUE(platform::FolderExists(appDir + std::to_string(n))) << n;
    keeper.SetName(1, "Quil");
    keeper.Texts().StoreChanges();
    EXPECT_NE(ReadFile(keeper.Settings().Path()).find("[P1]\r\nName=Quil\r\n"), std::string::npos);

    // Copy and paste, delete into the history and restore from it.
    keeper.Commands().Copy(1);
    keeper.Commands().Paste(2);
    EXPECT_EQ(ReadFile(SlotFile(2)), "deep down");
    windows.answers = {true};
    keeper.Commands().Delete(2);
    EXPECT_FALSE(platform::FileExists(SlotFile(2)));
    const std::vector<SlotVersion> versions = keeper.History().Versions(2);
    ASSERT_EQ(versions.size(), 1u);
    windows.answers = {true};
    EXPECT_EQ(keeper.History().Restore(2, versions.front().id), CommandOutcome::Done);
    EXPECT_EQ(ReadFile(SlotFile(2)), "deep down");
    EXPECT_EQ(keeper.Row(2).name, "Quil");

    // A set as deep, written, written over (what it replaces goes to the trash) and read back.
    keeper.Sets().Export(setDir);
    EXPECT_EQ(ReadFile(setDir + platform::PathSeparator + "1" + platform::PathSeparator + "Vardsave.dat"),
              "deep down");
    PutSlot(2, "second thoughts", At(2024, 3, 5, 5, 6));
    keeper.Reload();
    windows.answers = {true};
    keeper.Sets().Export(setDir);
    EXPECT_EQ(ReadFile(setDir + platform::PathSeparator + "2" + platform::PathSeparator + "Vardsave.dat"),
              "second thoughts");
    windows.answers = {true};
    keeper.Sets().Import(setDir);
    EXPECT_EQ(ReadFile(SlotFile(2)), "second thoughts");
    EXPECT_EQ(keeper.Row(1).name, "Quil");

    EXPECT_EQ(Errors(), std::vector<std::string>{});
    const std::vector<std::string> messages = windows.Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "information: セーブファイルセットを書き出しました。"), 2);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "information: セーブファイルセットを取り込みました。"), 1);
}

TEST_F(LongPathsTest, TheLockTellsASecondCopyThere)
{
    platform::InstanceLock first(appDir);
    ASSERT_EQ(first.Take(), platform::InstanceLock::State::Held);
    platform::InstanceLock second(appDir);
    EXPECT_EQ(second.Take(), platform::InstanceLock::State::TakenByAnother);
}

TEST_F(LongPathsTest, TheGameGetsTheSlotsSaveAndItsSaveComesBackThere)
{
    if (!StandInGameBuilt())
        GTEST_SKIP() << "the stand-in game is built with Qt, which this build leaves out";
    InstallStandInGame();
    variables.Set("VARDO_QUIL_SCRIPT", "save=deeper still;quit");
    PutSlot(3, "deep down", At(2024, 3, 4, 5, 6));
    Start();

    EXPECT_TRUE(keeper.Launches().Launch(3).Ran());

    EXPECT_EQ(ReadFile(SlotFile(3)), "deeper still");
    EXPECT_FALSE(platform::FileExists(GameSave()));
    const std::vector<SlotVersion> versions = keeper.History().Versions(3);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions.front().size, std::string("deep down").size());
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}
