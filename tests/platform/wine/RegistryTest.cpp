// The registry on POSIX is the Wine prefix's system.reg.
//
// The files in tests/fixtures/registry are real system.reg files written by Wine 8.0
// (Debian 8.0~repack-4, 64-bit prefix; a 32-bit prefix needs wine32, which is not at hand),
// cut down to Wine's header lines and the sections of the game's keys with two neighbouring
// sections on each side, byte for byte otherwise. They came from one throwaway prefix:
//
//   export WINEPREFIX=/tmp/p1 WINEDEBUG=-all LANG=C.UTF-8
//   wineboot -i
//   then for each file: the commands below, `wineserver -w`, system.reg cut down, and
//   `wine reg delete "HKLM\Software\vardo quil" /reg:32 /f` (and /reg:64) to start afresh.
//
// wow64-string.reg:
//   wine reg add "HKLM\Software\vardo quil" /v FilePathToHDD /t REG_SZ /d 'C:\ゲーム\Vardo Quil' /reg:32 /f
//   wine reg add "HKLM\Software\vardo quil" /v Note /t REG_SZ /d "$(printf 'tab\there "quoted" back\\slash nl\nx bell\a esc\033 soh\001 soh\0017 \303\251 \303\251a \360\237\230\200 end')" /reg:32 /f
// wow64-key-only.reg:
//   wine reg add "HKLM\Software\vardo quil" /reg:32 /f
// wow64-dword.reg:
//   wine reg add "HKLM\Software\vardo quil" /v FilePathToHDD /t REG_DWORD /d 1 /reg:32 /f
// wow64-expand-string.reg:
//   wine reg add "HKLM\Software\vardo quil" /v FilePathToHDD /t REG_EXPAND_SZ /d '%ProgramFiles%\Vardo Quil' /reg:32 /f
// wow64-empty-string.reg:
//   wine reg add "HKLM\Software\vardo quil" /v FilePathToHDD /t REG_SZ /d '' /reg:32 /f
// only-64bit-view.reg:
//   wine reg add "HKLM\SOFTWARE\Vardo Quil" /v FILEPATHTOHDD /t REG_SZ /d 'D:\Games\Vardo Quil\' /reg:64 /f
// both-views.reg:
//   wine reg add "HKLM\Software\vardo quil" /v FilePathToHDD /t REG_SZ /d 'C:\Games (32-bit)\Vardo Quil' /reg:32 /f
//   wine reg add "HKLM\Software\vardo quil" /v FilePathToHDD /t REG_SZ /d 'C:\Games (64-bit)\Vardo Quil' /reg:64 /f
// wow64-key-only-64bit-value.reg:
//   wine reg add "HKLM\Software\vardo quil" /reg:32 /f
//   wine reg add "HKLM\Software\vardo quil" /v FilePathToHDD /t REG_SZ /d 'C:\Games (64-bit)\Vardo Quil' /reg:64 /f

#include "platform/Registry.h"

#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/wine/RegistryFile.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using platform::RegistryString;
using platform::WineRegistryValue;
using State = RegistryString::State;
using Kind = WineRegistryValue::Kind;

namespace {


std::string Fixture(const std::string& name)
{
    const std::string text = ReadFile(std::string(QUILPIK_FIXTURES_DIR) + "/registry/" + name);
    EXPECT_FALSE(text.empty()) << "missing fixture " << name;
    return text;
}

const std::string Header =
    "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";

constexpr std::string_view GameKey32 = "Software\\Wow6432Node\\vardo quil";

}  // namespace

// --- Wine's string escapes -------------------------------------------------------------

TEST(WineRegistryStrings, DecodesWhatWineWrites)
{
    const struct {
        std::string escaped;
        std::string decoded;
    } cases[] = {
        {"", ""},
        {R"(C:\\Games\\Vardo Quil)", R"(C:\Games\Vardo Quil)"},
        {R"(say \"hi\")", R"(say "hi")"},
        {R"(\a\b\t\n\v\f\r\e)", "\a\b\t\n\v\f\r\x1b"},
        // Octal: at most three digits; Wine writes three only before a digit.
        {R"(\1)", "\x01"},
        {R"(\0017)", "\x01" "7"},
        {R"(\101\1010)", "AA0"},
        {R"(\0)", std::string(1, '\0')},
        // "\x": at most four hex digits, each escape one UTF-16 code unit.
        {R"(\x30b2\x30fc\x30e0)", "ゲーム"},
        {R"(\xe9 \x00e9a)", "é éa"},
        {R"(\x0041F)", "AF"},
        {R"(\xd83d\xde00)", "😀"},
        {R"(\xd83dx)", "\uFFFDx"},
        {R"(\xde00\xd83d)", "\uFFFD\uFFFD"},
        // Escapes Wine does not know stand for the character itself.
        {R"(\xg)", "xg"},
        {R"(\q\[\])", "q[]"},
        // Wine also reads raw UTF-8; broken UTF-8 becomes U+FFFD byte by byte.
        {"ゲーム 😀", "ゲーム 😀"},
        {"a\xff" "b", "a\uFFFDb"},
        {"\xc0\xaf", "\uFFFD\uFFFD"},
        {"\xed\xa0\xbd", "\uFFFD\uFFFD\uFFFD"},
        {"x\xe3\x82", "x\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escaped);
        const auto decoded = platform::DecodeWineString(c.escaped);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, c.decoded);
    }
}

TEST(WineRegistryStrings, TextEndingInsideAnEscapeIsRefused)
{
    EXPECT_EQ(platform::DecodeWineString(R"(C:\)"), std::nullopt);
    EXPECT_EQ(platform::DecodeWineString(R"(\)"), std::nullopt);
}

TEST(WineRegistryStrings, ReadsEveryEscapeInAValueThatWineWrote)
{
    const auto note = platform::FindWineRegistryValue(Fixture("wow64-string.reg"), GameKey32, "Note");
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->kind, Kind::String);
    EXPECT_EQ(note->text, "tab\there \"quoted\" back\\slash nl\nx bell\a esc\x1b soh\x01 soh\x01"
                          "7 é éa 😀 end");
}

// --- Keys and values in the file -----------------------------------------------------------

TEST(WineRegistryFile, FindsKeysAndValuesOfEachKind)
{
    struct Expected {
        Kind kind;
        std::string text;
    };
    const struct {
        const char* what;
        std::string file;
        const char* key;
        const char* valueName;
        bool keyExists;
        std::optional<Expected> value;
    } cases[] = {
        {"string", Header + R"([Software\\vardo quil] 1700000000
#time=1d9c0e6a8e2f3b0
"FilePathToHDD"="C:\\Games\\Vardo Quil"
)", "Software\\vardo quil", "FilePathToHDD", true, Expected{Kind::String, "C:\\Games\\Vardo Quil"}},
        {"names in another case", Header + R"([Software\\vardo quil] 1700000000
"FilePathToHDD"="C:\\Games"
)", "SOFTWARE\\VARDO QUIL", "filepathtohdd", true, Expected{Kind::String, "C:\\Games"}},
        {"default value", Header + R"([Software\\vardo quil] 1
@="default"
)", "Software\\vardo quil", "", true, Expected{Kind::String, "default"}},
        {"escaped value name", Header + R"([Software\\vardo quil] 1
"File\"Path"="x"
)", "Software\\vardo quil", "File\"Path", true, Expected{Kind::String, "x"}},
        {"escaped key name", Header + R"([Software\\\[x\]\\\x30b2\x30fc\x30e0] 1
"V"="x"
)", "Software\\[x]\\ゲーム", "V", true, Expected{Kind::String, "x"}},
        {"str: string", Header + "[K] 1\n\"V\"=str:\"x\"\n", "K", "V", true,
         Expected{Kind::String, "x"}},
        {"expandable string", Header + "[K] 1\n\"V\"=str(2):\"%ProgramFiles%\\\\Game\"\n", "K", "V",
         true, Expected{Kind::ExpandString, "%ProgramFiles%\\Game"}},
        {"multi-string", Header + "[K] 1\n\"V\"=str(7):\"a\\0b\\0\"\n", "K", "V", true,
         Expected{Kind::Other, ""}},
        {"dword", Header + "[K] 1\n\"V\"=dword:00000001\n", "K", "V", true, Expected{Kind::Other, ""}},
        {"binary", Header + "[K] 1\n\"V\"=hex:01,02\n", "K", "V", true, Expected{Kind::Other, ""}},
        {"other type over two lines", Header + "[K] 1\n\"V\"=hex(4):01,02,\\\n  03,04\n", "K", "V",
         true, Expected{Kind::Other, ""}},
        // Wine keeps strings without their closing NUL in hex form.
        {"string in hex, over two lines, up to its NUL", Header + R"([K] 1
"V"=hex(1):43,00,3a,00,5c,00,b2,30,\
  00,00,41,00
)", "K", "V", true, Expected{Kind::String, "C:\\ゲ"}},
        {"expandable string in hex", Header + "[K] 1\n\"V\"=hex(2):41,00,42,00,43\n", "K", "V", true,
         Expected{Kind::ExpandString, "AB"}},
        {"string up to its NUL", Header + "[K] 1\n\"V\"=\"a\\0b\"\n", "K", "V", true,
         Expected{Kind::String, "a"}},
        {"CR LF line ends", "WINE REGISTRY Version 2\r\n\r\n[K] 1\r\n\"V\"=\"x\"\r\n", "K", "V", true,
         Expected{Kind::String, "x"}},
        {"blanks around =", Header + "[K] 1\n  \"V\" = \"x\"\n", "K", "V", true,
         Expected{Kind::String, "x"}},
        {"a later line wins", Header + "[K] 1\n\"V\"=\"first\"\n[K] 2\n\"V\"=\"second\"\n", "K", "V",
         true, Expected{Kind::String, "second"}},
        {"value of a subkey", Header + "[K] 1\n[K\\\\Sub] 1\n\"V\"=\"x\"\n", "K", "V", true,
         std::nullopt},
        {"key made by its subkey alone", Header + "[K\\\\Sub] 1\n\"V\"=\"x\"\n", "K", "V", true,
         std::nullopt},
        {"a longer name is another key", Header + "[Kx] 1\n\"V\"=\"x\"\n", "K", "V", false,
         std::nullopt},
        {"value before any key", Header + "\"V\"=\"x\"\n[K] 1\n", "K", "V", true, std::nullopt},
        {"no header", "[K] 1\n\"V\"=\"x\"\n", "K", "V", false, std::nullopt},
        {"empty file", "", "K", "V", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::WineRegistryKeyExists(c.file, c.key), c.keyExists);
        const auto value = platform::FindWineRegistryValue(c.file, c.key, c.valueName);
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (value) {
            EXPECT_EQ(value->kind, c.value->kind);
            EXPECT_EQ(value->text, c.value->text);
        }
    }
}

TEST(WineRegistryFile, MalformedLinesAreSkipped)
{
    // Each value line here is one Wine would refuse to load; the key stays.
    const struct {
        const char* what;
        const char* valueLine;
    } cases[] = {
        {"missing closing quote", R"("V"="C:\\Games)"},
        {"closing quote escaped", R"("V"="C:\")"},
        {"line ends inside an escape", R"("V"="C:\)"},
        {"name without closing quote", R"("V=x)"},
        {"no =", R"("V" "x")"},
        {"unknown type", R"("V"=str(1):"x")"},
        {"unknown word", R"("V"=qword:0000000000000001)"},
        {"dword without digits", R"("V"=dword:)"},
        {"byte too large", R"("V"=hex:100)"},
        {"hex type without its end", R"("V"=hex(1:41,00)"},
        {"nothing after =", R"("V"=)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* end : {"\n", ""}) {
            const std::string file = Header + "[K] 1\n" + c.valueLine + end;
            EXPECT_TRUE(platform::WineRegistryKeyExists(file, "K"));
            EXPECT_EQ(platform::FindWineRegistryValue(file, "K", "V"), std::nullopt);
        }
    }
}

TEST(WineRegistryFile, ContinuationThatNeverComesDoesNotSwallowTheNextKey)
{
    const std::string file = Header + "[K] 1\n\"V\"=hex(1):41,00,\\\n[Other] 1\n\"V\"=\"other's\"\n";
    EXPECT_EQ(platform::FindWineRegistryValue(file, "K", "V"), std::nullopt);
    const auto other = platform::FindWineRegistryValue(file, "Other", "V");
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->text, "other's");
}

TEST(WineRegistryFile, KeyLineWithoutItsEndIsNoKey)
{
    const std::string file = Header + "[Software\\\\vardo quil\n\"V\"=\"x\"\n";
    EXPECT_FALSE(platform::WineRegistryKeyExists(file, "Software\\vardo quil"));
    EXPECT_EQ(platform::FindWineRegistryValue(file, "Software\\vardo quil", "V"), std::nullopt);
}

TEST(WineRegistryFile, FileCutAnywhereYieldsOnlyWhatWasWrittenWhole)
{
    const std::string text = Fixture("wow64-string.reg");
    const std::string keyLine = R"([Software\\Wow6432Node\\vardo quil])";
    const std::string valueLine = R"("FilePathToHDD"="C:\\\x30b2\x30fc\x30e0\\Vardo Quil")";
    ASSERT_NE(text.find(keyLine), std::string::npos);
    ASSERT_NE(text.find(valueLine), std::string::npos);
    const std::size_t keyWhole = text.find(keyLine) + keyLine.size();
    const std::size_t valueWhole = text.find(valueLine) + valueLine.size();

    for (std::size_t length = 0; length <= text.size(); ++length) {
        // A buffer of its own, so that reading past the cut is reading past the buffer.
        const std::string cut = text.substr(0, length);
        ASSERT_EQ(platform::WineRegistryKeyExists(cut, GameKey32), length >= keyWhole) << length;
        const auto value = platform::FindWineRegistryValue(cut, GameKey32, "FilePathToHDD");
        ASSERT_EQ(value.has_value(), length >= valueWhole) << length;
        if (value) {
            ASSERT_EQ(value->text, "C:\\ゲーム\\Vardo Quil") << length;
        }
    }
}

// --- The game's key in a Wine prefix -------------------------------------------------------

namespace {

// As the program reads a key: in the prefix that the discovery chooses for it. A registry
// that cannot be read reads as one without the key.
RegistryString ReadInChosenPrefix(const std::string& subkey, const std::string& valueName)
{
    return platform::ReadLocalMachineString(platform::ChooseWinePrefix(subkey).prefix, subkey, valueName)
        .value_or(RegistryString{});
}

// As the program maps the game's folder: through the drives of the game's prefix; empty
// where no drive leads.
std::string MappedInGamePrefix(const std::string& windowsPath)
{
    const platform::WinePrefix prefix = platform::ChooseWinePrefix("SOFTWARE\\vardo quil").prefix;
    return platform::NativePathFromWindowsPath(prefix, windowsPath).value_or(std::string());
}

}  // namespace

class WinePrefix : public ::testing::Test {
protected:
    TempFolder prefix;
    ScopedVariable winePrefix{"WINEPREFIX", prefix.Path()};

    static RegistryString ReadGameFolder()
    {
        return ReadInChosenPrefix("SOFTWARE\\vardo quil", "FilePathToHDD");
    }
};

TEST_F(WinePrefix, ReadsTheGameFolderFromFilesWineWrote)
{
    const struct {
        const char* fixture;
        bool keyExists;
        State state;
        std::string value;
    } cases[] = {
        {"wow64-string.reg", true, State::Found, "C:\\ゲーム\\Vardo Quil"},
        {"wow64-key-only.reg", true, State::Missing, ""},
        {"wow64-dword.reg", true, State::NotString, ""},
        {"wow64-expand-string.reg", true, State::Found, "%ProgramFiles%\\Vardo Quil"},
        {"wow64-empty-string.reg", true, State::Found, ""},
        {"only-64bit-view.reg", true, State::Found, "D:\\Games\\Vardo Quil\\"},
        // The 32-bit view comes first; the first key found decides, with or without value.
        {"both-views.reg", true, State::Found, "C:\\Games (32-bit)\\Vardo Quil"},
        {"wow64-key-only-64bit-value.reg", true, State::Missing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        WriteFile(prefix / "system.reg", Fixture(c.fixture));
        const RegistryString read = ReadGameFolder();
        EXPECT_EQ(read.keyExists, c.keyExists);
        EXPECT_EQ(read.state, c.state);
        EXPECT_EQ(read.value, c.value);
    }
}

TEST_F(WinePrefix, SubkeyAndValueNamesIgnoreCase)
{
    WriteFile(prefix / "system.reg", Fixture("wow64-string.reg"));
    const RegistryString read = ReadInChosenPrefix("software\\Vardo Quil", "FILEPATHTOHDD");
    EXPECT_TRUE(read.keyExists);
    EXPECT_EQ(read.state, State::Found);
    EXPECT_EQ(read.value, "C:\\ゲーム\\Vardo Quil");
}

TEST_F(WinePrefix, OtherKeysAndMissingFilesMeanNotInstalled)
{
    EXPECT_FALSE(ReadGameFolder().keyExists) << "no system.reg";

    WriteFile(prefix / "system.reg", Fixture("wow64-string.reg"));
    const RegistryString other =
        ReadInChosenPrefix("SOFTWARE\\vardo quil 2", "FilePathToHDD");
    EXPECT_FALSE(other.keyExists);
    EXPECT_EQ(other.state, State::Missing);
}

TEST(WinePrefixPlace, WithoutWinePrefixItIsDotWineInHome)
{
    TempFolder home;
    WriteFile(home / ".wine/system.reg", Fixture("wow64-string.reg"));
    fs::create_directories(FsPath(home / ".wine/drive_c"));
    fs::create_directories(FsPath(home / ".wine/dosdevices"));
    fs::create_directory_symlink("../drive_c", FsPath(home / ".wine/dosdevices/c:"));
    for (const std::optional<std::string>& winePrefix :
         {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        SCOPED_TRACE(winePrefix ? "WINEPREFIX empty" : "WINEPREFIX unset");
        ScopedVariable homeVariable("HOME", home.Path());
        ScopedVariable prefixVariable("WINEPREFIX", winePrefix);
        EXPECT_EQ(ReadInChosenPrefix("SOFTWARE\\vardo quil", "FilePathToHDD").value,
                  "C:\\ゲーム\\Vardo Quil");
        EXPECT_EQ(MappedInGamePrefix("C:\\"), home.Path() + "/.wine/dosdevices/c:/");
    }
}

// --- Windows paths to paths here -----------------------------------------------------------

class WindowsPaths : public WinePrefix {
protected:
    TempFolder otherDisk;  // reached through an absolute link, as Wine's z: is "/"

    void SetUp() override
    {
        for (const char* folder : {"drive_c/Games/Vardo Quil", "drive_c/ゲーム/Vardo Quil",
                                   "drive_c/Été", "drive_c/Twin", "drive_c/TWIN", "dosdevices"})
            fs::create_directories(FsPath(prefix / folder));
        WriteFile(prefix / "drive_c/Games/Vardo Quil/JPvard.exe", "game");
        fs::create_directories(FsPath(otherDisk / "Saves"));
        fs::create_directory_symlink("../drive_c", FsPath(prefix / "dosdevices/c:"));
        fs::create_directory_symlink(FsPath(otherDisk.Path()), FsPath(prefix / "dosdevices/d:"));
        fs::create_directory_symlink("../nowhere", FsPath(prefix / "dosdevices/f:"));
    }
};

TEST_F(WindowsPaths, MapsThroughTheDriveLinks)
{
    const struct {
        const char* windows;
        std::string expected;
    } cases[] = {
        {"C:\\Games\\Vardo Quil", prefix / "dosdevices/c:/Games/Vardo Quil"},
        {"C:\\Games\\Vardo Quil\\", prefix / "dosdevices/c:/Games/Vardo Quil/"},
        {"C:\\Games\\Vardo Quil\\JPvard.exe", prefix / "dosdevices/c:/Games/Vardo Quil/JPvard.exe"},
        {"C:\\", prefix / "dosdevices/c:/"},
        {"C:\\ゲーム\\Vardo Quil\\", prefix / "dosdevices/c:/ゲーム/Vardo Quil/"},
        {"C:/Games//Vardo Quil", prefix / "dosdevices/c:/Games/Vardo Quil"},
        {"C:\\Games\\.\\Other\\..\\Vardo Quil", prefix / "dosdevices/c:/Games/Vardo Quil"},
        {"d:\\Saves", prefix / "dosdevices/d:/Saves"},
        // Windows names ignore case; the one folder that matches is taken.
        {"c:\\GAMES\\vardo quil\\jpvard.EXE", prefix / "dosdevices/c:/Games/Vardo Quil/JPvard.exe"},
        {"C:\\été", prefix / "dosdevices/c:/Été"},
        {"D:\\saves\\", prefix / "dosdevices/d:/Saves/"},
        // Two folders match "twin": none is picked. An exact name is.
        {"C:\\twin", prefix / "dosdevices/c:/twin"},
        {"C:\\TWIN", prefix / "dosdevices/c:/TWIN"},
        // A missing folder keeps its spelling, and so does all below it.
        {"C:\\games\\Missing\\sub", prefix / "dosdevices/c:/Games/Missing/sub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windows);
        EXPECT_EQ(MappedInGamePrefix(c.windows), c.expected);
    }
}

TEST_F(WindowsPaths, PathsWithoutAReachableDriveMapToNothing)
{
    for (const char* windows : {"", "\\\\server\\share\\Vardo Quil", "\\Games\\Vardo Quil",
                                "Games\\Vardo Quil", "C:Games", "C:", "1:\\Games",
                                "E:\\Games", "F:\\Games"}) {
        SCOPED_TRACE(windows);
        EXPECT_EQ(MappedInGamePrefix(windows), "");
    }
}

TEST_F(WindowsPaths, PrefixWithATrailingSlash)
{
    ScopedVariable slash("WINEPREFIX", prefix.Path() + "/");
    EXPECT_EQ(MappedInGamePrefix("C:\\Games"), prefix / "dosdevices/c:/Games");
}

// --- The prefix that scripts/make-game-prefix makes -----------------------------------------

TEST(GamePrefixScript, MakesAPrefixInWhichTheGameIsFound)
{
    TempFolder temp;
    WriteFile(temp / "JPvard.exe", "stand-in");
    const std::string prefix = temp / "prefix";
    const std::string command = "sh '" + std::string(QUILPIK_SOURCE_DIR) +
                                "/scripts/make-game-prefix' '" + prefix + "' '" +
                                (temp / "JPvard.exe") + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    ScopedVariable winePrefix("WINEPREFIX", prefix);
    const RegistryString read =
        ReadInChosenPrefix("SOFTWARE\\vardo quil", "FilePathToHDD");
    EXPECT_TRUE(read.keyExists);
    ASSERT_EQ(read.state, State::Found);
    const std::string folder = MappedInGamePrefix(read.value + "\\");
    EXPECT_EQ(folder, prefix + "/dosdevices/c:/Program Files/Vardo Quil/");
    EXPECT_EQ(ReadFile(folder + "JPvard.exe"), "stand-in");
}
