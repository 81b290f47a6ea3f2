#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include "SlotsFixture.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "platform/Files.h"
#include "platform/InstanceLock.h"

namespace fs = std::filesystem;

class StartupTest : public SlotsTest {
protected:
    void WriteRegistry(const std::string& keyAndValues)
    {
        WriteFile(prefix + "/system.reg",
                  "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n" + keyAndValues);
    }
};

TEST_F(StartupTest, FindsTheGameFolderThroughThePrefix)
{
    platform::InstanceLock lock(appDir);
    EXPECT_EQ(InstalledGameDir(FindGamePrefix()), gameDir);
    EXPECT_EQ(CheckEntry(windows, lock), EntryCheck::Passed);
    EXPECT_TRUE(windows.Messages().empty());
}

// The lock is held until the copy that took it ends; then the next copy may run.
TEST_F(StartupTest, OnlyOneCopyHoldsTheLockOfAFolder)
{
    fs::create_directories(FsPath(appDir));
    auto first = std::make_unique<platform::InstanceLock>(appDir);
    ASSERT_EQ(CheckEntry(windows, *first), EntryCheck::Passed);
    platform::InstanceLock second(appDir);
    EXPECT_NE(CheckEntry(windows, second), EntryCheck::Passed);
    EXPECT_TRUE(windows.Messages().empty());  // the second copy ends silently

    first.reset();
    platform::InstanceLock third(appDir);
    EXPECT_EQ(CheckEntry(windows, third), EntryCheck::Passed);
}

#ifndef _WIN32
// A copy in another folder is refused too: the user's own lock does not hang on a window
// that the other copy could look up.
TEST_F(StartupTest, OnlyOneCopyOfTheUserRunsInAnyFolder)
{
    fs::create_directories(FsPath(appDir));
    fs::create_directories(FsPath(temp / "elsewhere"));
    auto first = std::make_unique<platform::InstanceLock>(appDir);
    ASSERT_EQ(CheckEntry(windows, *first), EntryCheck::Passed);
    platform::InstanceLock elsewhere(temp / "elsewhere");
    EXPECT_NE(CheckEntry(windows, elsewhere), EntryCheck::Passed);
    EXPECT_TRUE(windows.Messages().empty());

    first.reset();
    platform::InstanceLock again(temp / "elsewhere");
    EXPECT_EQ(CheckEntry(windows, again), EntryCheck::Passed);
}

// Where the session gives no runtime folder, the folder's lock still keeps two copies off
// the same slots.
TEST_F(StartupTest, WithoutARuntimeFolderTheFolderLockStillHolds)
{
    variables.Set("XDG_RUNTIME_DIR", std::nullopt);
    fs::create_directories(FsPath(appDir));
    fs::create_directories(FsPath(temp / "elsewhere"));
    platform::InstanceLock first(appDir);
    ASSERT_EQ(CheckEntry(windows, first), EntryCheck::Passed);
    platform::InstanceLock second(appDir);
    EXPECT_NE(CheckEntry(windows, second), EntryCheck::Passed);
    platform::InstanceLock elsewhere(temp / "elsewhere");
    EXPECT_EQ(CheckEntry(windows, elsewhere), EntryCheck::Passed);
}

// The first start of an installed program finds no data folder yet; the lock inside it is
// taken all the same.
TEST_F(StartupTest, TheLockMakesTheMissingDataFolder)
{
    const std::string data = temp / "data/quilpik/";
    platform::InstanceLock first(data);
    ASSERT_EQ(CheckEntry(windows, first), EntryCheck::Passed);
    EXPECT_TRUE(platform::FolderExists(data));
    variables.Set("XDG_RUNTIME_DIR", std::nullopt);
    platform::InstanceLock second(data);
    EXPECT_NE(CheckEntry(windows, second), EntryCheck::Passed);
}
#endif

// These write the Wine prefix's registry file; on Windows the same cases of the key are
// tested on the registry itself (tests/platform/win32/RegistryWin32Test.cpp).
#ifndef _WIN32
struct RegistryCase {
    const char* what;
    const char* content;
};

void PrintTo(const RegistryCase& c, std::ostream* out) { *out << c.what; }

class NotInstalledTest : public StartupTest, public ::testing::WithParamInterface<RegistryCase> {};

TEST_P(NotInstalledTest, RefusesToStart)
{
    WriteRegistry(GetParam().content);
    EXPECT_FALSE(InstalledGameDir(FindGamePrefix())) << GetParam().what;
    platform::InstanceLock lock(appDir);
    EXPECT_NE(CheckEntry(windows, lock), EntryCheck::Passed);
    // The first line says what is wrong, the others where the prefix was looked for.
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{
                                      "error: Vardo Quilがインストールされていません。\n"
                                      "探した場所: 環境変数WINEPREFIXのプレフィックス（" + prefix + "）\n"
                                      "読み込んだWineプレフィックス: 1個\n"
                                      "WINEPREFIXを設定しなければ、各ランチャーのプレフィックスからも探します。"});
    // Nothing is made when the program does not run: no slot folder, no lock.
    EXPECT_FALSE(platform::FolderExists(appDir + "1"));
    EXPECT_FALSE(fs::exists(FsPath(appDir + ".quilpik.lock")));
    EXPECT_TRUE(fs::is_empty(FsPath(temp / "run")));
}

INSTANTIATE_TEST_SUITE_P(
    Registry, NotInstalledTest,
    ::testing::Values(RegistryCase{"no key", "[Software\\\\Wow6432Node\\\\other game] 1700000000\n\"FilePathToHDD\"=\"C:\\\\\"\n"},
                      RegistryCase{"no value", "[Software\\\\Wow6432Node\\\\vardo quil] 1700000000\n\"Other\"=\"x\"\n"},
                      RegistryCase{"empty value", "[Software\\\\Wow6432Node\\\\vardo quil] 1700000000\n\"FilePathToHDD\"=\"\"\n"},
                      RegistryCase{"number", "[Software\\\\Wow6432Node\\\\vardo quil] 1700000000\n\"FilePathToHDD\"=dword:00000001\n"},
                      RegistryCase{"drive unknown to the prefix",
                                   "[Software\\\\Wow6432Node\\\\vardo quil] 1700000000\n\"FilePathToHDD\"=\"Q:\\\\Games\"\n"}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// As a launcher's wrapper the program takes Steam's compatdata for the prefix: a compatdata
// folder that does not hold the game is named with Steam's variable, not WINEPREFIX.
TEST_F(StartupTest, APrefixFromSteamsVariableIsNamedSo)
{
    variables.Set("STEAM_COMPAT_DATA_PATH", "/nonexistent");
    variables.Set("WINEPREFIX", "/nonexistent/pfx");
    EXPECT_EQ(GameNotInstalledText(FindGamePrefix()), "Vardo Quilがインストールされていません。\n"
                                                      "探した場所: 環境変数STEAM_COMPAT_DATA_PATHのプレフィックス（/nonexistent/pfx）\n"
                                                      "読み込んだWineプレフィックス: 0個\n"
                                                      "Steamがこのゲームのために用意したプレフィックスです。");
}

// A registry file that cannot be read whole is no proof that the game is missing: the
// message says which file could not be read, and nothing waits on a FIFO.
TEST_F(StartupTest, AnUnreadableRegistryFileIsReportedWithItsPath)
{
    const std::string registry = prefix + "/system.reg";
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"not Wine's format", [&] { WriteFile(registry, "<html>not a registry</html>\n"); }},
        {"cut short", [&] { WriteFile(registry, "WINE REGISTRY Version 2\n\n[Software\\\\Wow6432Node\\\\vardo q"); }},
        {"a folder", [&] { fs::create_directories(FsPath(registry)); }},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(registry.c_str(), 0600), 0); }},
        {"a link to a device", [&] { fs::create_symlink("/dev/zero", FsPath(registry)); }},
    };
    for (const Case& c : cases) {
        fs::remove_all(FsPath(registry));
        c.damage();
        windows.Clear();
        platform::InstanceLock lock(appDir);
        EXPECT_NE(CheckEntry(windows, lock), EntryCheck::Passed) << c.what;
        ASSERT_EQ(windows.Messages().size(), 1u) << c.what;
        EXPECT_TRUE(windows.Messages()[0].starts_with("error: Wineのレジストリファイルを読み込めません。\n" + registry))
            << c.what << ": " << windows.Messages()[0];
    }
}

TEST_F(StartupTest, TheKeyOfTheSixtyFourBitViewCountsToo)
{
    WriteRegistry("[Software\\\\vardo quil] 1700000000\n\"FilePathToHDD\"=\"C:\\\\Games\\\\Vardo Quil \\x8868\\\\\"\n");
    EXPECT_EQ(InstalledGameDir(FindGamePrefix()), gameDir);
}

// A game folder that is one of the slot folders, or the folder that holds them, would have
// the start-up take a slot's save for the game's: the program refuses to run, whatever
// ".." or links lead there, and touches nothing.
TEST_F(StartupTest, AGameFolderThatIsASlotFolderIsRefused)
{
    struct Case {
        const char* what;
        const char* windowsPath;
        const char* refusal;
    };
    const Case cases[] = {
        {"slot 1 through slot 2's \"..\"", "Q:\\\\app\\\\2\\\\..\\\\1", "ゲームのフォルダがセーブファイル 1番のフォルダと同じです。"},
        {"slot 4 through a link", "Q:\\\\to-four\\\\", "ゲームのフォルダがセーブファイル 4番のフォルダと同じです。"},
        {"the program's folder", "Q:\\\\app\\\\1\\\\..", "ゲームのフォルダがセーブファイルを置くフォルダと同じです。"},
    };
    PutSlot(1, "one", At(2024, 1, 1, 8, 0));
    PutSlot(2, "two", At(2024, 1, 2, 8, 0));
    fs::create_directories(FsPath(appDir + "4"));
    fs::create_directory_symlink(FsPath(appDir + "4"), FsPath(temp / "to-four"));
    fs::create_directory_symlink(FsPath(temp.Path()), FsPath(prefix + "/dosdevices/q:"));
    for (const Case& c : cases) {
        WriteRegistry(std::string("[Software\\\\Wow6432Node\\\\vardo quil] 1700000000\n\"FilePathToHDD\"=\"") +
                      c.windowsPath + "\"\n");
        ScriptedWindows refused;
        SlotKeeper starting(refused, refused);
        EXPECT_EQ(starting.Start(exePath), SlotKeeper::Started::GameFolderClash) << c.what;
        ASSERT_EQ(refused.Messages().size(), 1u) << c.what;
        EXPECT_TRUE(refused.Messages()[0].starts_with(std::string("error: ") + c.refusal + "\nゲームのフォルダ: "))
            << c.what << ": " << refused.Messages()[0];
        EXPECT_EQ(ReadFile(SlotFile(1)), "one") << c.what;
        EXPECT_EQ(ReadFile(SlotFile(2)), "two") << c.what;
        EXPECT_FALSE(fs::exists(FsPath(appDir + "3"))) << c.what;
    }
}

// Where the game is in none of the places looked in, the box offers to choose its Wine
// prefix. One that holds the game is remembered in the settings file's own section and found
// from then on, by the entry checks and the run alike; $WINEPREFIX still comes first.
class ChosenPrefixTest : public StartupTest {
protected:
    ChosenPrefixTest()
    {
        variables.Set("WINEPREFIX", std::nullopt);
        variables.Set("HOME", temp / "home");
        fs::create_directories(FsPath(temp / "home"));
    }

    EntryCheck Check(bool forALauncher = false)
    {
        platform::InstanceLock lock(appDir);
        return CheckEntry(windows, lock, {SettingsPath(), forALauncher});
    }

    static constexpr const char* Offer =
        "\n\nゲームをインストールしたWineプレフィックスのフォルダを選ぶと、次からはそこで探します。";
};

TEST_F(ChosenPrefixTest, APrefixChosenThatHoldsTheGameIsRememberedAndFoundFromThenOn)
{
    windows.chosenPrefixes = {prefix + "/"};
    EXPECT_EQ(Check(), EntryCheck::Passed);
    ASSERT_EQ(windows.Messages().size(), 1u);
    EXPECT_TRUE(windows.Messages()[0].starts_with(
        "error, offering a prefix: Vardo Quilがインストールされていません。\n探した場所: ~/.wine、Lutris"))
        << windows.Messages()[0];
    EXPECT_TRUE(windows.Messages()[0].ends_with(Offer)) << windows.Messages()[0];
    EXPECT_EQ(RememberedWinePrefix(SettingsPath()), prefix + "/");
    EXPECT_NE(ReadFile(SettingsPath()).find("[QuilPik]"), std::string::npos);
    EXPECT_EQ(FindGamePrefix(SettingsPath()).prefix.folder, prefix);

    windows.Clear();
    EXPECT_EQ(Check(), EntryCheck::Passed);
    EXPECT_TRUE(windows.Messages().empty());
    ASSERT_EQ(keeper.Start(exePath), SlotKeeper::Started::Yes);
    EXPECT_EQ(keeper.Where().winePrefix.folder, prefix);
    EXPECT_EQ(keeper.Where().gameFolder, gameDir);
    keeper.Stop();
    EXPECT_EQ(RememberedWinePrefix(SettingsPath()), prefix + "/");

    // $WINEPREFIX alone is looked in when it is set; it chooses, so no choice is offered.
    variables.Set("WINEPREFIX", temp / "home/.wine");
    windows.Clear();
    EXPECT_EQ(Check(), EntryCheck::GameNotInstalled);
    ASSERT_EQ(windows.Messages().size(), 1u);
    EXPECT_TRUE(windows.Messages()[0].starts_with("error: Vardo Quilがインストールされていません。\n探した場所: 環境変数WINEPREFIX"))
        << windows.Messages()[0];
}

// A launcher chose the prefix itself; a user who ends at the box leaves nothing behind.
TEST_F(ChosenPrefixTest, NoChoiceForALauncherAndNothingMadeWhenTheUserEnds)
{
    EXPECT_EQ(Check(true), EntryCheck::GameNotInstalled);
    ASSERT_EQ(windows.Messages().size(), 1u);
    EXPECT_TRUE(windows.Messages()[0].starts_with("error: Vardo Quilがインストールされていません。")) << windows.Messages()[0];

    windows.Clear();
    windows.chosenPrefixes = {std::nullopt};
    EXPECT_EQ(Check(), EntryCheck::GameNotInstalled);
    EXPECT_EQ(windows.Messages().size(), 1u);
    EXPECT_FALSE(fs::exists(FsPath(appDir)));
}

// A remembered prefix that no longer holds the game is named where the box says where the
// game was looked for, and the choice is offered again.
TEST_F(ChosenPrefixTest, ARememberedPrefixThatLostTheGameIsNamed)
{
    fs::create_directories(FsPath(appDir));
    WriteFile(SettingsPath(), "[QuilPik]\r\nWinePrefix=" + (temp / "gone") + "\r\n");
    windows.chosenPrefixes = {std::nullopt};
    EXPECT_EQ(Check(), EntryCheck::GameNotInstalled);
    ASSERT_EQ(windows.Messages().size(), 1u);
    EXPECT_TRUE(windows.Messages()[0].starts_with("error, offering a prefix: Vardo Quilがインストールされていません。\n"
                                                  "選んであったWineプレフィックス（" + (temp / "gone") +
                                                  "）にはありません。\n探した場所: ~/.wine"))
        << windows.Messages()[0];
}

// A folder without the game, or one whose name the settings file cannot hold, is not
// remembered; the user is told why, and the program does not start.
TEST_F(ChosenPrefixTest, APrefixThatCannotServeIsNotRemembered)
{
    fs::create_directories(FsPath(temp / "empty"));
    fs::rename(FsPath(prefix), FsPath(temp / "préfixe"));
    struct Case {
        std::string chosen;
        std::string told;
    };
    const Case cases[] = {
        {temp / "empty", "error: Vardo Quilがインストールされていません。"},
        {temp / "préfixe", "error: 選んだWineプレフィックスをQUILPIK.INIに書き込めませんでした。"},
    };
    for (const Case& c : cases) {
        windows.Clear();
        windows.chosenPrefixes = {c.chosen};
        EXPECT_EQ(Check(), EntryCheck::GameNotInstalled) << c.chosen;
        ASSERT_EQ(windows.Messages().size(), 2u) << c.chosen;
        EXPECT_TRUE(windows.Messages()[1].starts_with(c.told)) << windows.Messages()[1];
        EXPECT_EQ(RememberedWinePrefix(SettingsPath()), "") << c.chosen;
    }
}
#endif  // _WIN32

TEST_F(StartupTest, CreationMakesTheSlotFoldersAndKeepsWhatIsThere)
{
    WriteFile(appDir + "3/notes.txt", "mine");
    Start();
    for (int slot = 1; slot <= 8; ++slot)
        EXPECT_TRUE(platform::FolderExists(appDir + std::to_string(slot))) << slot;
    EXPECT_EQ(ReadFile(appDir + "3/notes.txt"), "mine");
    EXPECT_EQ(keeper.Where().gameFolder, gameDir);
    EXPECT_EQ(keeper.Where().dataFolder, appDir);
    EXPECT_EQ(keeper.Settings().Path(), exePath + ".INI");
    EXPECT_FALSE(keeper.Slots().AnyOccupied());
    for (int slot = 1; slot <= 8; ++slot)
        EXPECT_EQ(keeper.Row(slot), (SlotRow{"（空き）", "", ""})) << slot;
    EXPECT_TRUE(windows.Messages().empty());
}

TEST_F(StartupTest, CreationRescuesAnUnstoredGameSave)
{
    PutSlot(1, "one", At(2024, 1, 1, 10, 0));
    PutGameSave("latest", At(2024, 2, 2, 20, 15));
    Start();
    EXPECT_EQ(ReadFile(SlotFile(2)), "latest");
    EXPECT_EQ(keeper.Row(2), (SlotRow{"", "2024/02/02 20:15", ""}));
    EXPECT_EQ(windows.Messages(), std::vector<std::string>{"plain: 最新ファイルを 2番に保存しました。"});
}

TEST_F(StartupTest, TheEndStoresNamesAndCommentsOfAllEightSlots)
{
    PutSlot(2, "two", At(2024, 1, 1, 10, 0));
    Start();
    keeper.SetName(2, "Quil");
    keeper.SetComment(2, "before the tower");
    keeper.Stop();
    EXPECT_FALSE(keeper.Settings().IsOpen());

    std::string expected;
    for (int slot = 1; slot <= 8; ++slot) {
        expected += "[P" + std::to_string(slot) + "]\r\n";
        expected += slot == 2 ? "Name=Quil\r\nComment=before the tower\r\n" : "Name=\r\nComment=\r\n";
    }
    EXPECT_EQ(ReadFile(exePath + ".INI"), expected);
    EXPECT_TRUE(windows.Messages().empty());
}

// A copy cut off by a kill or a power cut leaves its temporary file behind, as large as the
// save; the next start-up removes those, and only those.
TEST_F(StartupTest, CreationRemovesLeftoverTemporaryFilesOnly)
{
    const std::vector<std::string> leftovers = {
        appDir + "3/.Vardsave.dat.quilpik-Ab12Cd",
        gameDir + ".Vardsave.dat.quilpik-123456789",
        appDir + ".QUILPIK.INI.quilpik-xYz789",
    };
    const std::vector<std::string> kept = {
        appDir + "3/Vardsave.dat",
        appDir + "3/notes.quilpik-Ab12Cd",        // not hidden: not ours
        appDir + "3/.Vardsave.dat.quilpik-",      // no suffix
        appDir + "3/.Vardsave.dat.quilpik-ab.cd",  // not a suffix of ours
        gameDir + "JPvard.exe",
    };
    for (const std::string& file : leftovers)
        WriteFile(file, "half a save");
    for (const std::string& file : kept)
        WriteFile(file, "kept");
    fs::create_directories(FsPath(appDir + "4/.Vardsave.dat.quilpik-folder"));
#ifndef _WIN32
    fs::create_directories(FsPath(appDir + "5"));
    fs::create_symlink(FsPath(appDir + "3/Vardsave.dat"), FsPath(appDir + "5/.Vardsave.dat.quilpik-linked"));
#endif

    Start();

    for (const std::string& file : leftovers)
        EXPECT_FALSE(fs::exists(FsPath(file))) << file;
    for (const std::string& file : kept)
        EXPECT_EQ(ReadFile(file), "kept") << file;
    EXPECT_TRUE(platform::FolderExists(appDir + "4/.Vardsave.dat.quilpik-folder"));
#ifndef _WIN32
    EXPECT_TRUE(fs::is_symlink(FsPath(appDir + "5/.Vardsave.dat.quilpik-linked")));
#endif
}
