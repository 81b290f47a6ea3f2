/*
 * Feeds damaged and unusual system.reg texts to the registry reader and checks that a value comes
 * back only when its line was complete. Each row holds one file text with the answer expected from
 * it; the single parameterised test writes that text into a fresh prefix, points WINEPREFIX at it
 * and compares key, state and value. The rows separate three outcomes: no key at all, a key whose
 * value is missing or no string, and a value that was found.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

using platform::RegistryString;
using State = RegistryString::State;

namespace {

constexpr const char* Head = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";
// Four backslashes here are two in the file, which stand for one in the key's name. The test asks
// for SOFTWARE\vardo quil, so a find also needs the reader to look under Wow6432Node and to ignore
// case.
constexpr const char* Key = "[Software\\\\Wow6432Node\\\\vardo quil] 1700000000\n#time=1da0000000000000\n";

// Rows that expect no key still state Missing and an empty value, because the test compares all
// three results.
struct Damage {
    const char* what;
    // Not a C string: one row holds NUL bytes, which would end the text early.
    std::string file;
    bool keyExists;
    State state;
    std::string value;
};

// GoogleTest finds this by argument-dependent lookup and shows the description instead of the raw
// bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.what; }

class DamagedSystemReg : public ::testing::TestWithParam<Damage> {};

}  // namespace

// Whatever the file holds, the game's folder is found only from a value that was written
// whole, and a damaged one reads as a missing or non-string value.
TEST_P(DamagedSystemReg, ReadsOnlyWhatWasWrittenWhole)
{
    const Damage& damage = GetParam();
    TempFolder prefix;
    WriteFile(prefix / "system.reg", damage.file);
    // Must be set before ChooseWinePrefix runs, so that the test's own folder is read.
    ScopedVariable winePrefix{"WINEPREFIX", prefix.Path()};

    // A registry that cannot be read whole holds no key, as the program reads it.
    const RegistryString read = platform::ReadLocalMachineString(platform::ChooseWinePrefix("SOFTWARE\\vardo quil").prefix,
                                                                 "SOFTWARE\\vardo quil", "FilePathToHDD")
                                    .value_or(RegistryString{});

    EXPECT_EQ(read.keyExists, damage.keyExists);
    EXPECT_EQ(read.state, damage.state);
    EXPECT_EQ(read.value, damage.value);
}

// In the escapes row the file holds C:\\Games\\\q\x\", which reads as C:\Games\, then q, x and a
// quote. The junk strings pass their lengths, as they start with NUL and would otherwise be empty.
INSTANTIATE_TEST_SUITE_P(Files, DamagedSystemReg, ::testing::Values(
    Damage{"cut inside the header", "WINE REGIS", false, State::Missing, ""},
    Damage{"cut inside the key line", std::string(Head) + "[Software\\\\Wow6432Node\\\\vardo qu", false,
           State::Missing, ""},
    Damage{"cut after the key line", std::string(Head) + Key, true, State::Missing, ""},
    Damage{"cut inside the value", std::string(Head) + Key + "\"FilePathToHDD\"=\"C:\\\\Ga", true,
           State::Missing, ""},
    Damage{"cut inside an escape", std::string(Head) + Key + "\"FilePathToHDD\"=\"C:\\\\Games\\", true,
           State::Missing, ""},
    Damage{"cut inside a continued hex value",
           std::string(Head) + Key + "\"FilePathToHDD\"=hex(1):43,00,3a,00,\\", true, State::Missing, ""},
    Damage{"unknown value type", std::string(Head) + Key + "\"FilePathToHDD\"=hex(7ff):43,00", true,
           State::NotString, ""},
    Damage{"unknown value tag", std::string(Head) + Key + "\"FilePathToHDD\"=qword:1", true,
           State::Missing, ""},
    Damage{"multi-string value", std::string(Head) + Key + "\"FilePathToHDD\"=str(7):\"C:\\\\\\0\"", true,
           State::NotString, ""},
    Damage{"unknown escapes are their letters", std::string(Head) + Key +
           "\"FilePathToHDD\"=\"C:\\\\Games\\\\\\q\\x\\\"\"\n", true, State::Found, "C:\\Games\\qx\""},
    Damage{"bytes that are not UTF-8", std::string(Head) + Key + "\"FilePathToHDD\"=\"C:\\\\\xFF\xC0\"\n",
           true, State::Found, "C:\\\xEF\xBF\xBD\xEF\xBF\xBD"},
    Damage{"a damaged line before a whole one", std::string(Head) + Key +
           "\"FilePathToHDD\"=\"C:\\\\Old\n\"FilePathToHDD\"=\"C:\\\\Games\"\n", true, State::Found,
           "C:\\Games"},
    Damage{"binary junk around the key", std::string(Head) + std::string("\0\xFF\x01\n", 4) + Key +
           "\"FilePathToHDD\"=\"C:\\\\Games\"\n" + std::string("\0\0\x80[\n", 5), true, State::Found,
           "C:\\Games"},
    Damage{"junk instead of the header", std::string("\xEF\xBB\xBF") + Head + Key +
           "\"FilePathToHDD\"=\"C:\\\\Games\"\n", false, State::Missing, ""},
    Damage{"lines ending in CR only", "WINE REGISTRY Version 2\r\r[Software\\\\Wow6432Node\\\\vardo quil] 1\r"
           "\"FilePathToHDD\"=\"C:\\\\Games\"\r", false, State::Missing, ""},
    Damage{"lines ending in CRLF", "WINE REGISTRY Version 2\r\n\r\n[Software\\\\Wow6432Node\\\\vardo quil] 1\r\n"
           "\"FilePathToHDD\"=\"C:\\\\Games\"\r\n", true, State::Found, "C:\\Games"}));
