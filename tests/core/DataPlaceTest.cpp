// Where the slots and the settings file live: beside a program in a folder of the user's, in
// the user's data folder for an installed program or one whose folder refuses writes.
#include "core/DataPlace.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "SlotsFixture.h"
#include "platform/Files.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScopedVariable.h"

namespace fs = std::filesystem;

namespace {

class DataPlaceTest : public SlotsTest {
protected:
    std::string home = temp / "home";
    ScopedVariable homeVariable{"HOME", home};
    ScopedVariable dataHome{"XDG_DATA_HOME", temp / "data"};
    std::string dataDir = temp / "data/quilpik/";
};

TEST_F(DataPlaceTest, AWritableProgramFolderKeepsEverythingBesideTheProgram)
{
    fs::create_directories(FsPath(appDir));
    const DataPlace place = DataPlaceFor(appDir + "QuilPik.bin");
    EXPECT_EQ(place.folder, appDir);
    EXPECT_EQ(place.settingsFile, appDir + "QuilPik.INI");
    EXPECT_FALSE(platform::FolderExists(dataDir));
}

TEST_F(DataPlaceTest, AReadOnlyProgramFolderSendsEverythingToTheDataFolder)
{
    fs::create_directories(FsPath(appDir));
    const ReadOnlyFolder readOnly(appDir);
    if (!readOnly.Ok())
        GTEST_SKIP() << readOnly.Why();

    struct Case {
        const char* name;
        std::optional<std::string> xdgDataHome;
        std::string folder;
    };
    const std::vector<Case> cases = {
        {"XDG_DATA_HOME set", temp / "data", temp / "data/quilpik/"},
        {"XDG_DATA_HOME unset", std::nullopt, home + "/.local/share/quilpik/"},
        {"XDG_DATA_HOME relative, which is to be ignored", "data", home + "/.local/share/quilpik/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedVariable xdg("XDG_DATA_HOME", c.xdgDataHome);
        const DataPlace place = DataPlaceFor(appDir + "QuilPik.bin");
        EXPECT_EQ(place.folder, c.folder);
        EXPECT_EQ(place.settingsFile, c.folder + "QUILPIK.INI");
        // Made by the first start that passes its entry checks, not here.
        EXPECT_FALSE(platform::FolderExists(c.folder));
    }
}

// Run as root, an installed program in a folder that takes every write (/usr/bin) must still
// keep nothing beside itself.
TEST_F(DataPlaceTest, AnInstalledProgramKeepsItsSlotsInTheDataFolderThoughItsFolderTakesWrites)
{
    const std::string exe = temp / "usr/bin/QUILPIK";
    fs::create_directories(FsPath(temp / "usr/bin"));
    // The mark stays out of the program's folder, which must hold nothing of ours.
    ASSERT_FALSE(FsPath(InstalledMarkOf(exe)).lexically_normal().string().starts_with(temp / "usr/bin/"));
    WriteFile(InstalledMarkOf(exe), "");
    const DataPlace place = DataPlaceFor(exe);
    EXPECT_EQ(place.folder, dataDir);
    EXPECT_EQ(place.settingsFile, dataDir + "QUILPIK.INI");
    EXPECT_FALSE(platform::FolderExists(dataDir));
}

TEST_F(DataPlaceTest, AnInstalledProgramRescuesAndStoresInTheDataFolder)
{
    fs::create_directories(FsPath(appDir));
    const ReadOnlyFolder readOnly(appDir);
    if (!readOnly.Ok())
        GTEST_SKIP() << readOnly.Why();
    WriteFile(dataDir + "QUILPIK.INI", "[P2]\r\nName=Bob\r\nComment=kept\r\n");
    WriteFile(dataDir + "2/Vardsave.dat", "Bob's");
    PutGameSave("unstored progress", At(2024, 5, 6, 9, 5));

    Start();

    EXPECT_EQ(keeper.Where().dataFolder, dataDir);
    EXPECT_EQ(keeper.Settings().Path(), dataDir + "QUILPIK.INI");
    for (int slot = 1; slot <= 8; ++slot)
        EXPECT_TRUE(platform::FolderExists(dataDir + std::to_string(slot))) << slot;
    // The game's save that no slot held went into the first free slot of the data folder.
    EXPECT_EQ(ReadFile(dataDir + "1/Vardsave.dat"), "unstored progress");
    EXPECT_EQ(keeper.Row(2).name, "Bob");
    EXPECT_EQ(keeper.Row(2).comment, "kept");

    keeper.SetName(1, "Alice");
    keeper.Stop();
    EXPECT_NE(ReadFile(dataDir + "QUILPIK.INI").find("Name=Alice"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(FsPath(appDir)));
}

}  // namespace
