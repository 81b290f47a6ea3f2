/*
 * Checks that the machine has a name and a mark, and that asking again gives the same mark.
 */
#include "platform/ThisMachine.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

TEST(ThisMachine, HasANameAndAMarkThatStay)
{
    EXPECT_FALSE(platform::MachineName().empty());
    const std::string mark = platform::MachineMark();
    EXPECT_FALSE(mark.empty());
    EXPECT_EQ(platform::MachineMark(), mark);
}

#ifndef _WIN32
TEST(ThisMachine, TheMarkOnLinuxIsTheMachineId)
{
    const std::string machineId = ReadFile("/etc/machine-id");
    if (machineId.empty())
        GTEST_SKIP() << "this system has no /etc/machine-id";
    // The file ends in a line break, which the mark leaves out.
    EXPECT_EQ(platform::MachineMark() + "\n", machineId);
}
#endif
