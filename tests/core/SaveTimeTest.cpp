/*
 * Checks the text shown for a save's time from two sides. A table of cases runs a given time and
 * format through FormatSaveTime, while the slot test writes saves with set times to disk and reads
 * them back through SaveTimeText, using the format the keeper holds.
 */
#include <gtest/gtest.h>

#include "SlotsFixture.h"
#include "core/SaveTime.h"
#include "platform/Files.h"

struct TimeCase {
    const char* name;
    platform::ShortTimeFormat format;
    platform::LocalTime time;
    const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case is printed by its
// name.
void PrintTo(const TimeCase& c, std::ostream* out) { *out << c.name; }

class SaveTimeFormatTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(SaveTimeFormatTest, FollowsTheLocalesShortTime)
{
    EXPECT_EQ(FormatSaveTime(GetParam().time, GetParam().format), GetParam().expected) << GetParam().name;
}

// Filled by position: 12-hour clock, two-digit hour, morning marker, afternoon marker, marker
// ahead of the time.
static const platform::ShortTimeFormat Zero24{false, true, "", "", false};
static const platform::ShortTimeFormat Bare24{false, false, "", "", false};
static const platform::ShortTimeFormat English12{true, false, "AM", "PM", false};
static const platform::ShortTimeFormat Korean12{true, true, "오전", "오후", true};

// The cases sit at the edges: hour 0 reads 12 AM, hour 12 reads 12 PM, 23:59:59 drops its seconds
// without rounding up, and year 987 is padded to 0987. The names become test names, so they must
// be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Locales, SaveTimeFormatTest,
    ::testing::Values(TimeCase{"Zero24", Zero24, {2024, 5, 6, 9, 5, 10}, "2024/05/06 09:05"},
                      TimeCase{"Bare24", Bare24, {2024, 5, 6, 9, 5, 10}, "2024/05/06 9:05"},
                      TimeCase{"Bare24Evening", Bare24, {2024, 12, 31, 23, 59, 59}, "2024/12/31 23:59"},
                      TimeCase{"English12Morning", English12, {2024, 5, 6, 9, 5, 0}, "2024/05/06 9:05 AM"},
                      TimeCase{"English12Evening", English12, {2024, 5, 6, 21, 5, 0}, "2024/05/06 9:05 PM"},
                      TimeCase{"English12Midnight", English12, {2024, 5, 6, 0, 30, 0}, "2024/05/06 12:30 AM"},
                      TimeCase{"English12Noon", English12, {2024, 5, 6, 12, 0, 0}, "2024/05/06 12:00 PM"},
                      TimeCase{"Korean12MarkerFirst", Korean12, {2024, 5, 6, 14, 7, 0}, "2024/05/06 오후 02:07"},
                      TimeCase{"YearBelow1000", Zero24, {987, 1, 2, 3, 4, 0}, "0987/01/02 03:04"}),
    [](const auto& info) { return std::string(info.param.name); });

class SaveTimeTextTest : public SlotsTest {};

TEST_F(SaveTimeTextTest, SavesOfTheSameMinuteShowTheSameText)
{
    Start();
    // Written after Start without a Reload: SaveTimeText is given the file's path, not a row of
    // the keeper.
    PutSlot(1, "first", At(2024, 5, 6, 9, 5, 10));
    PutSlot(2, "second", At(2024, 5, 6, 9, 5, 50));
    PutSlot(3, "third", At(2024, 5, 6, 9, 6, 0));
    EXPECT_EQ(SaveTimeText(SlotFile(1), keeper.TimeFormat()), "2024/05/06 09:05");
    EXPECT_EQ(SaveTimeText(SlotFile(2), keeper.TimeFormat()), SaveTimeText(SlotFile(1), keeper.TimeFormat()));
    EXPECT_EQ(SaveTimeText(SlotFile(3), keeper.TimeFormat()), "2024/05/06 09:06");
    // Slot 4 was never written; a missing save gives empty text.
    EXPECT_EQ(SaveTimeText(SlotFile(4), keeper.TimeFormat()), "");
}
