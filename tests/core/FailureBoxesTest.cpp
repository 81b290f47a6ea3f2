// Every failure box of the core, with files that really make the system refuse: the box
// starts with the program's own message, a Japanese reason follows on the lines below it,
// and no English from the system shows anywhere. The failures are ones that root meets
// too (a folder where a file belongs, a file where a folder belongs, a missing file, a
// name that is too long), since the tests may run as root.

#include <filesystem>
#include <regex>
#include <string>

#include "SlotsFixture.h"
#include "core/Messages.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

class FailureBoxesTest : public SlotsTest {
protected:
    // The text with the path and the program's own fixed texts taken out.
    static std::string WithoutPathAndFixedTexts(std::string text, const std::string& path)
    {
        for (const std::string& allowed : {path, std::string("Vardo Quil"), std::string("New Game"),
                                           std::string("QUILPIK.INI"), std::string("Vardsave.dat")})
            for (std::size_t at; (at = text.find(allowed)) != std::string::npos;)
                text.erase(at, allowed.size());
        return text;
    }

    // The one box that is no question: `kind` ("error" or "plain"), the program's message
    // first, then on the next line the reason (after the slot's name for a slot of a set),
    // which names `path`; no English word but the path and the program's fixed texts.
    void ExpectBox(const std::string& kind, const std::string& message, const std::string& path,
                   int slot = 0) const
    {
        std::vector<std::string> boxes;
        for (const std::string& box : windows.Messages())
            if (!box.starts_with("confirm: "))
                boxes.push_back(box);
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
        const std::string& box = boxes[0];
        const std::string start = kind + ": " + message + "\n" + (slot ? messages::InSlot(slot, "") : "");
        ASSERT_TRUE(box.starts_with(start)) << box;
        EXPECT_NE(box.find(path + " ", start.size()), std::string::npos) << box;
        std::smatch english;
        const std::string rest = WithoutPathAndFixedTexts(box.substr(kind.size() + 2), path);
        EXPECT_FALSE(std::regex_search(rest, english, std::regex("[A-Za-z]{2,}")))
            << "\"" << english.str() << "\" in: " << box;
    }

    void MakeFileWhereFolderBelongs(const std::string& folder)
    {
        fs::remove_all(FsPath(folder));
        WriteFile(folder, "a file where a folder belongs");
    }
    void MakeFolderWhereFileBelongs(const std::string& file)
    {
        fs::remove_all(FsPath(file));
        fs::create_directories(FsPath(file + "/inside"));
    }
    std::string SlotFolder(int n) const { return appDir + std::to_string(n); }
};

TEST_F(FailureBoxesTest, RescueCopyFails)
{
    Start();
    PutGameSave("progress", At(2024, 6, 1, 22, 40));
    for (int slot : {1, 2, 4, 5, 6, 7, 8})
        MakeFileWhereFolderBelongs(SlotFolder(slot));
    EXPECT_FALSE(keeper.Rescues().Run(3).MayGoOn());
    ExpectBox("error", messages::RescueFailed(1), SlotFolder(1));
}

TEST_F(FailureBoxesTest, PuttingTheSaveInPlaceFails)
{
    PutSlot(3, "chapter two", At(2024, 1, 1, 10, 0));
    WriteFile(gameDir + "JPvard.exe", "the game");  // it never starts: the cycle stops before
    MakeFolderWhereFileBelongs(GameSave());
    Start();
    keeper.Launches().Launch(3);
    ExpectBox("error", messages::PutInPlaceFailed(3), GameSave());
}

TEST_F(FailureBoxesTest, ClearingTheGameSaveFails)
{
    WriteFile(gameDir + "JPvard.exe", "the game");
    MakeFolderWhereFileBelongs(GameSave());
    Start();
    keeper.Launches().Launch(4);
    ExpectBox("error", messages::ClearGameSaveFailed, GameSave());
}

TEST_F(FailureBoxesTest, TheGameDoesNotStart)
{
    PutSlot(3, "chapter two", At(2024, 1, 1, 10, 0));
    fs::remove(FsPath(gameDir + "JPvard.exe"));
    Start();
    keeper.Launches().Launch(3);
    ExpectBox("error", messages::GameDidNotStart, gameDir + "JPvard.exe");
}

TEST_F(FailureBoxesTest, BringingTheSaveBackFails)
{
    if (!StandInGameBuilt())
        GTEST_SKIP() << "the stand-in game is built with Qt, which this build leaves out";
    InstallStandInGame();
    PutSlot(3, "chapter two", At(2024, 1, 1, 10, 0));
    Start();
    variables.Set("VARDO_QUIL_SCRIPT", "save=chapter three;quit");
    windows.whileGameRuns = [&] { MakeFileWhereFolderBelongs(SlotFolder(3)); };
    keeper.Launches().Launch(3);
    ExpectBox("error", messages::BringBackFailed(3), SlotFolder(3));
    EXPECT_EQ(ReadFile(GameSave()), "chapter three");
}

TEST_F(FailureBoxesTest, DeletingFails)
{
    // The save turns into a folder while the question is up.
    PutSlot(2, "two", At(2024, 1, 2, 8, 0));
    Start();
    windows.answers = {true};
    windows.whileAsking = [&] { MakeFolderWhereFileBelongs(SlotFile(2)); };
    keeper.Commands().Delete(2);
    ExpectBox("error", messages::DeleteFailed(2), SlotFile(2));
}

TEST_F(FailureBoxesTest, PastingFails)
{
    PutSlot(2, "two", At(2024, 1, 2, 8, 0));
    Start();
    MakeFileWhereFolderBelongs(SlotFolder(6));
    keeper.Commands().Copy(2);
    keeper.Commands().Paste(6);
    ExpectBox("error", messages::PasteFailed(2, 6), SlotFolder(6));
}

TEST_F(FailureBoxesTest, ExportingFailsOnANameTooLong)
{
    PutSlot(1, "one", At(2024, 1, 1, 8, 0));
    Start();
    const std::string setDir = temp / std::string(300, 'x');
    keeper.Sets().Export(setDir);
    ExpectBox("error", messages::ExportFailed, setDir + platform::PathSeparator + "1", 1);
}

TEST_F(FailureBoxesTest, ExportingFailsOnAFileWhereASlotFolderBelongs)
{
    PutSlot(1, "one", At(2024, 1, 1, 8, 0));
    Start();
    const std::string setDir = temp / "sets/Backup";
    WriteFile(setDir + "/2", "a file where slot 2's folder belongs");
    keeper.Sets().Export(setDir);
    ExpectBox("error", messages::ExportFailed, setDir + platform::PathSeparator + "2", 2);
}

TEST_F(FailureBoxesTest, ImportingFailsOnASlot)
{
    const std::string setDir = temp / "sets/Backup";
    WriteFile(setDir + "/QUILPIK.INI", "");
    WriteFile(setDir + "/1/Vardsave.dat", "set one");
    Start();
    MakeFileWhereFolderBelongs(SlotFolder(1));
    keeper.Sets().Import(setDir);
    ExpectBox("error", messages::ImportFailed, SlotFolder(1), 1);
}

TEST_F(FailureBoxesTest, ImportingFailsOnTheSettings)
{
    // A set without its settings file: every slot comes over, the names cannot.
    const std::string setDir = temp / "sets/Backup";
    WriteFile(setDir + "/1/Vardsave.dat", "set one");
    PutSlot(2, "two", At(2024, 1, 2, 8, 0));
    Start();
    windows.answers = {true};
    keeper.Sets().Import(setDir);
    ExpectBox("error", messages::ImportFailed, setDir + platform::PathSeparator + "QUILPIK.INI");
}

TEST_F(FailureBoxesTest, StoringTheSettingsFails)
{
    PutSlot(1, "one", At(2024, 3, 4, 5, 6));
    MakeFolderWhereFileBelongs(SettingsPath());
    Start();
    windows.Clear();  // the start-up's own box about the file that cannot be read
    keeper.SetName(1, "Quil");
    keeper.Stop();
    ExpectBox("plain", messages::CannotWrite(SettingsPath()), SettingsPath());
}
