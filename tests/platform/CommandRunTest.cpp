/*
 * Runs a real helper program through RunCommand and checks what reaches it and what comes back:
 * arguments, exit status, both outputs, and the errors for a missing program, a time limit and an
 * output limit. The helper's first argument picks its behaviour, so each test states its scenario
 * in the command. The last two tests cover the program search on PATH and the quoting of a Windows
 * command line, which is plain text work and starts no process.
 */
#include "platform/CommandRun.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Paths.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"

using namespace std::chrono_literals;
using platform::Action;
using platform::ErrorCode;

namespace {

// Takes the arguments by value because it puts the program in front of them: {"status", "7"} runs
// as COMMAND_HELPER status 7.
platform::Result<platform::CommandOutput> Helper(std::vector<std::string> arguments,
                                                 const platform::CommandLimits& limits = {})
{
    arguments.insert(arguments.begin(), COMMAND_HELPER);
    return platform::RunCommand(arguments, limits);
}

// Arguments that a shell, or a careless join into one command line, would split or change.
const std::vector<std::string> AwkwardArguments = {
    "plain",
    "two words",
    "",
    "\"quoted\"",
    "a \"quote\" inside",
    "back\\slash",
    "trailing backslash\\",
    "trailing\\\\",
    "\\\"",
    "\\\\\" b",
    "gdrive:セーブ/Quil Pik",
    "$(touch owned); `ls` | cat > x & echo *",
    "--config=x y",
    "tab\there",
};

}  // namespace

// The helper ends each argument with a NUL, which no argument can hold, so a split or joined
// argument changes the output and an empty one still shows as a lone NUL.
TEST(RunCommand, PassesEachArgumentAsItStands)
{
    std::vector<std::string> arguments = {"echo"};
    arguments.insert(arguments.end(), AwkwardArguments.begin(), AwkwardArguments.end());
    const auto run = Helper(arguments);
    ASSERT_TRUE(run) << static_cast<int>(run.error().code);
    std::string expected;
    // The NUL is added as a char; a string literal "\0" would add nothing.
    for (const std::string& argument : AwkwardArguments)
        expected += argument + '\0';
    EXPECT_EQ(run->output, expected);
    EXPECT_EQ(run->exitStatus, 0);
}

// A non-zero exit status is a result, not an error: the call succeeds and the caller has to look
// at exitStatus.
TEST(RunCommand, GivesTheExitStatusAndBothOutputsOfAProgramThatFailed)
{
    const auto run = Helper({"status", "7"});
    ASSERT_TRUE(run);
    EXPECT_EQ(run->exitStatus, 7);
    EXPECT_EQ(run->output, "to output");
    EXPECT_EQ(run->errors, "to errors");
}

// The helper counts up to the end of its input, so it would not finish if it were left waiting on
// an open one.
TEST(RunCommand, TheProgramReadsAnEmptyInput)
{
    const auto run = Helper({"input"});
    ASSERT_TRUE(run);
    EXPECT_EQ(run->output, "0");
}

// Tries a full path and a bare name, which take different ways to the program; both must report
// the name as it was given.
TEST(RunCommand, AProgramThatIsNotThereCannotBeStarted)
{
    TempFolder folder;
    for (const std::string& program : {folder / "no-such-program", std::string("quilpik-no-such-program")}) {
        const auto run = platform::RunCommand({program, "--version"});
        ASSERT_FALSE(run) << program;
        EXPECT_EQ(run.error().action, Action::Start);
        EXPECT_EQ(run.error().code, ErrorCode::NotFound);
        EXPECT_EQ(run.error().path, program);
    }
}

// The program did start, so the failed action is Run, not Start.
TEST(RunCommand, AProgramPastItsTimeIsEnded)
{
    const auto run = Helper({"sleep", "60000"}, {1024, 300ms});
    ASSERT_FALSE(run);
    EXPECT_EQ(run.error().action, Action::Run);
    EXPECT_EQ(run.error().code, ErrorCode::TimedOut);
    EXPECT_EQ(run.error().path, COMMAND_HELPER);
}

// The caller's windows stay alive while the program runs: what it does meanwhile is done
// again and again on its own thread, and the time limit still holds.
TEST(RunCommand, WhatTheCallerDoesMeanwhileGoesOnWhileTheProgramRuns)
{
    int calls = 0;
    bool onTheCallersThread = true;
    const auto caller = std::this_thread::get_id();
    const platform::CommandLimits limits{1024, 60s, [&] {
                                             ++calls;
                                             // The &= keeps a single false, so one call on another
                                             // thread is enough to fail the test.
                                             onTheCallersThread &= std::this_thread::get_id() == caller;
                                         }};
    const auto start = std::chrono::steady_clock::now();
    const auto run = Helper({"sleep", "600"}, limits);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->output.substr(0, 5), "awake");
    // At least one call for each tenth of a second that the program slept.
    EXPECT_GE(calls, 6);
    // At most one call per elapsed millisecond, which rules out a loop that calls without waiting.
    EXPECT_LE(calls, (std::chrono::steady_clock::now() - start) / 1ms);
    EXPECT_TRUE(onTheCallersThread);

    // The callback must not extend the limit: this run ends at 300 ms although calls keep coming.
    const auto tooLong = Helper({"sleep", "60000"}, {1024, 300ms, [&] { ++calls; }});
    ASSERT_FALSE(tooLong);
    EXPECT_EQ(tooLong.error().code, ErrorCode::TimedOut);
}

// The limit is inclusive: 100000 bytes pass a limit of 100000, one more is TooLarge. That is also
// more than a Linux pipe usually holds, so the output has to be drained while the program runs.
TEST(RunCommand, AProgramThatPrintsTooMuchIsEnded)
{
    const auto within = Helper({"flood", "100000"}, {100000, 60s});
    ASSERT_TRUE(within);
    EXPECT_EQ(within->output.size(), 100000u);

    const auto beyond = Helper({"flood", "100001"}, {100000, 60s});
    ASSERT_FALSE(beyond);
    EXPECT_EQ(beyond.error().code, ErrorCode::TooLarge);
}

TEST(FindProgram, LooksOnThePathButNeverInTheWorkingFolder)
{
    const std::string folder = platform::FolderOf(COMMAND_HELPER);
    std::string name = platform::NameOf(COMMAND_HELPER);
#ifdef _WIN32
    name = name.substr(0, name.size() - 4);  // found with ".exe" added
#endif
    {
        ScopedVariable path("PATH", folder);
        const auto found = platform::FindProgram(name);
        ASSERT_TRUE(found);
        EXPECT_EQ(*found, folder + platform::PathSeparator + platform::NameOf(COMMAND_HELPER));
        const auto run = platform::RunCommand({name, "status", "3"});
        ASSERT_TRUE(run);
        EXPECT_EQ(run->exitStatus, 3);
    }
    const std::filesystem::path before = std::filesystem::current_path();
    // The working folder now holds the program and PATH does not, so a find could only come from
    // the working folder. It belongs to the whole process and is put back below.
    std::filesystem::current_path(FsPath(folder));
    {
        TempFolder empty;
        ScopedVariable path("PATH", empty.Path());
        EXPECT_FALSE(platform::FindProgram(name));
    }
    std::filesystem::current_path(before);
}

// Quotes are added only for an empty argument or one with a space, tab or quote. Backslashes are
// doubled only before a quote, the closing one included: the two in a\\"b become four, plus one
// for the quote, five in all.
TEST(WindowsCommandLine, QuotesAsWindowsProgramsSplitTheLine)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string line;
    };
    const Case cases[] = {
        {{"rclone", "lsjson"}, "rclone lsjson"},
        {{"C:\\Program Files\\rclone.exe", "x"}, "\"C:\\Program Files\\rclone.exe\" x"},
        {{"a", ""}, "a \"\""},
        {{"say \"hi\""}, "\"say \\\"hi\\\"\""},
        {{"C:\\dir\\"}, "C:\\dir\\"},
        {{"C:\\my dir\\"}, "\"C:\\my dir\\\\\""},
        {{"a\\\\\"b"}, "\"a\\\\\\\\\\\"b\""},
        {{"tab\there"}, "\"tab\there\""},
    };
    for (const Case& each : cases)
        EXPECT_EQ(platform::WindowsCommandLine(each.arguments), each.line) << each.line;
}
