#include "platform/Encoding.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

// Outside the anonymous namespace: GoogleTest's parameterised tests hold one.
struct RoundTrip {
    const char* text;   // UTF-8
    std::string bytes;  // code page 932
};

// The test's name in listings: the text.
void PrintTo(const RoundTrip& trip, std::ostream* out)
{
    *out << '"' << trip.text << '"';
}

namespace {

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string result;
    for (unsigned char c : bytes) {
        if (!result.empty())
            result += ' ';
        result += digits[c >> 4];
        result += digits[c & 15];
    }
    return result;
}

const std::string Replacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

class Cp932RoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(Cp932RoundTrip, EncodesAndDecodes)
{
    const RoundTrip& trip = GetParam();
    const auto bytes = platform::Cp932FromUtf8(trip.text);
    ASSERT_TRUE(bytes.has_value()) << trip.text;
    EXPECT_EQ(Hex(*bytes), Hex(trip.bytes)) << trip.text;
    EXPECT_EQ(platform::Utf8FromCp932(trip.bytes), trip.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cp932RoundTrip,
    testing::Values(
        RoundTrip{"", ""},
        RoundTrip{"Vardsave.dat 12:34", "Vardsave.dat 12:34"},
        // 0x5C and 0x7E are the backslash and the tilde, as on Windows.
        RoundTrip{"\\", "\x5C"},
        RoundTrip{"~", "\x7E"},
        RoundTrip{"C:\\Program Files\\vardo quil", "C:\x5CProgram Files\x5Cvardo quil"},
        // Second bytes that are 0x5C or 0x7C.
        RoundTrip{"表", "\x95\x5C"},
        RoundTrip{"ソ", "\x83\x5C"},
        RoundTrip{"能力", "\x94\x5C\x97\xCD"},
        RoundTrip{"十予ポ", "\x8F\x5C\x97\x5C\x83\x7C"},
        // Half-width katakana: single bytes 0xA1 to 0xDF.
        RoundTrip{"｡ｱｲｳﾟ", "\xA1\xB1\xB2\xB3\xDF"},
        RoundTrip{"（空き）", "\x81\x69\x8B\xF3\x82\xAB\x81\x6A"},
        RoundTrip{"セーブ", "\x83\x5A\x81\x5B\x83\x75"},
        // Microsoft's own mappings in the symbols row.
        RoundTrip{"＼～∥－￢", "\x81\x5F\x81\x60\x81\x61\x81\x7C\x81\xCA"},
        // NEC special characters and the IBM extensions (Windows' choice of bytes).
        RoundTrip{"①Ⅰ㈱№", "\x87\x40\x87\x54\x87\x8A\x87\x82"},
        RoundTrip{"髙纊ⅰ", "\xFB\xFC\xFA\x5C\xFA\x40"},
        RoundTrip{"午前 9:05", "\x8C\xDF\x91\x4F 9:05"}));

TEST(Cp932FromUtf8, RefusesCharactersTheCodePageCannotHold)
{
    EXPECT_FALSE(platform::Cp932FromUtf8("\xF0\x9F\x98\x80").has_value());  // emoji
    EXPECT_FALSE(platform::Cp932FromUtf8("한").has_value());                // Hangul
    EXPECT_FALSE(platform::Cp932FromUtf8("セーブ😀").has_value());
    EXPECT_FALSE(platform::Cp932FromUtf8("é").has_value());
    EXPECT_FALSE(platform::Cp932FromUtf8("\xEF\xBF\xBD").has_value());  // U+FFFD itself
}

TEST(Cp932FromUtf8, RefusesCharactersThatWouldComeBackAsOthers)
{
    // Mapped one way only by some converters; the text on disk would differ from the typed.
    EXPECT_FALSE(platform::Cp932FromUtf8("¥").has_value());       // U+00A5, not 0x5C
    EXPECT_FALSE(platform::Cp932FromUtf8("‾").has_value());       // U+203E, not 0x7E
}

// What Linux input methods type for characters that code page 932 holds under another code
// point is stored as that character, as Windows stores it, and reads back as it.
TEST(Cp932FromUtf8, StoresTwinsAsTheCodePageHoldsThem)
{
    struct Case {
        const char* typed;
        const char* bytes;
        const char* readBack;
    };
    const Case cases[] = {
        {"〜", "\x81\x60", "～"},  // U+301C WAVE DASH
        {"−", "\x81\x7C", "－"},   // U+2212 MINUS SIGN
        {"‖", "\x81\x61", "∥"},   // U+2016 DOUBLE VERTICAL LINE
        {"—", "\x81\x5C", "―"},   // U+2014 EM DASH
        {"¢", "\x81\x91", "￠"},
        {"£", "\x81\x92", "￡"},
        {"¬", "\x81\xCA", "￢"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::Cp932FromUtf8(c.typed), std::string(c.bytes)) << c.typed;
        EXPECT_EQ(platform::Utf8FromCp932(c.bytes), c.readBack) << c.typed;
        EXPECT_EQ(platform::Cp932FromUtf8(c.readBack), std::string(c.bytes)) << c.typed;
    }
    EXPECT_EQ(platform::Cp932FromUtf8("10〜20−3〜"), std::string("10\x81\x60" "20\x81\x7C" "3\x81\x60"));
}

TEST(Cp932FromUtf8, RefusesInvalidUtf8)
{
    EXPECT_FALSE(platform::Cp932FromUtf8("\x80").has_value());
    EXPECT_FALSE(platform::Cp932FromUtf8("a\xE8\xA1").has_value());      // cut short
    EXPECT_FALSE(platform::Cp932FromUtf8("\xC0\xAF").has_value());       // overlong "/"
    EXPECT_FALSE(platform::Cp932FromUtf8("\xE0\x80\xAF").has_value());   // overlong "/"
    EXPECT_FALSE(platform::Cp932FromUtf8("\xED\xA0\x80").has_value());   // a surrogate
    EXPECT_FALSE(platform::Cp932FromUtf8("\xF4\x90\x80\x80").has_value());  // past U+10FFFF
    EXPECT_FALSE(platform::Cp932FromUtf8("\xFF").has_value());
}

TEST(Cp932FromUtf8, KeepsZeroBytes)
{
    const auto bytes = platform::Cp932FromUtf8(std::string("a\0表", 5));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, std::string("a\0\x95\x5C", 4));
}

TEST(Utf8FromCp932, DecodesDuplicateCodesToTheSameCharacter)
{
    // The NEC-selected IBM extensions (0xED, 0xEE) and the IBM extensions (0xFA to 0xFC)
    // hold the same characters.
    EXPECT_EQ(platform::Utf8FromCp932("\xED\x40"), "纊");
    EXPECT_EQ(platform::Utf8FromCp932("\xEE\xE0"), "髙");
    EXPECT_EQ(platform::Utf8FromCp932("\x87\x9A"), "∵");
    EXPECT_EQ(platform::Utf8FromCp932("\x81\xE6"), "∵");
}

TEST(Utf8FromCp932, ReplacesEachUndecodableByteAndGoesOn)
{
    // A lead byte at the end.
    EXPECT_EQ(platform::Utf8FromCp932("\x81"), Replacement);
    EXPECT_EQ(platform::Utf8FromCp932("\x95\x5C\x81"), "表" + Replacement);
    // A lead byte followed by a byte that cannot be a second byte: one replacement, then the
    // byte for itself.
    EXPECT_EQ(platform::Utf8FromCp932("\x81\x20"), Replacement + " ");
    EXPECT_EQ(platform::Utf8FromCp932("a\x81\x0A" "b"), "a" + Replacement + "\nb");
    EXPECT_EQ(platform::Utf8FromCp932("\x95\x7F\x95\x5C"), Replacement + "\x7F" + "表");
}

#ifndef _WIN32
// Windows gives some of these bytes characters of its own (0x80 as U+0080, 0xA0 and 0xFD to
// 0xFF in the private use area); glibc decodes none of them.
TEST(Utf8FromCp932, ReplacesBytesThatStartNoCharacter)
{
    EXPECT_EQ(platform::Utf8FromCp932("\x80"), Replacement);
    EXPECT_EQ(platform::Utf8FromCp932("\xA0"), Replacement);
    EXPECT_EQ(platform::Utf8FromCp932("a\xFD\xFE\xFF" "b"),
              "a" + Replacement + Replacement + Replacement + "b");
    // 0x85 is an unassigned lead byte; "@" after it is a character of its own.
    EXPECT_EQ(platform::Utf8FromCp932("\x85\x40"), Replacement + "@");
}
#endif
