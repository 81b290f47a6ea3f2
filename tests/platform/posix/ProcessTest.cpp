#include "platform/Process.h"

#include <gtest/gtest.h>

// These tests start shell scripts and a fake `wine`: they are for the POSIX backend. Which
// Wine starts the game, and how its failures are told, is tested in wine/WineRunnerTest.cpp.

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/posix/PidfdSwitch.h"
#include "support/ErrorCheck.h"
#include "support/ScopedVariable.h"
#include "support/ShellScript.h"
#include "support/TempFolder.h"
#include "support/Within.h"

namespace fs = std::filesystem;
using platform::Action;
using platform::ErrorCode;

namespace {

// The fake wine here runs in no prefix of its own.
const platform::WinePrefix NoPrefix;

// Waits up to ten seconds for a file to appear.
bool Appears(const std::string& path)
{
    return Within(std::chrono::seconds(10), [&] { return platform::FileExists(path); });
}

// Is the wait handle readable within the time?
bool Readable(const platform::ChildProcess& child, int milliseconds)
{
    pollfd watch{static_cast<int>(child.WaitHandle()), POLLIN, 0};
    int result;
    do {
        result = poll(&watch, 1, milliseconds);
    } while (result < 0 && errno == EINTR);
    return result == 1 && (watch.revents & POLLIN) != 0;
}

// The processes whose parent is this one, ended ones that nobody reaped among them.
std::set<int> OurChildren()
{
    std::set<int> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // "pid (name) state parent ...", where the name may hold spaces and parentheses.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state;
        int parent;
        if (rest >> state >> parent && parent == getpid())
            children.insert(std::stoi(name));
    }
    return children;
}

// Leaves a single descriptor free while it lives.
class OneFreeDescriptor {
public:
    OneFreeDescriptor()
    {
        getrlimit(RLIMIT_NOFILE, &original_);
        int firstFree = 0;
        while (fcntl(firstFree, F_GETFD) != -1)
            ++firstFree;
        rlimit tight = original_;
        tight.rlim_cur = static_cast<rlim_t>(firstFree) + 1;
        setrlimit(RLIMIT_NOFILE, &tight);
    }
    ~OneFreeDescriptor() { setrlimit(RLIMIT_NOFILE, &original_); }

private:
    rlimit original_{};
};

// Switches pidfds off while it lives.
struct WithoutPidfd {
    WithoutPidfd() { platform::AllowPidfd(false); }
    ~WithoutPidfd() { platform::AllowPidfd(true); }
};


}  // namespace

TEST(StartProgram, RunsTheFileWithNoArgumentsAndReportsItsEnd)
{
    TempFolder folder;
    const std::string record = folder / "record";
    WriteScript(folder / "game", "echo \"$#\" > " + ShellQuoted(record + ".tmp") + " && mv " +
                                     ShellQuoted(record + ".tmp") + " " + ShellQuoted(record) + "\n");
    auto started = platform::StartProgram(NoPrefix, folder / "game");
    ASSERT_TRUE(Succeeded(started));
    auto& child = *started;
    child->WaitUntilEnded();
    EXPECT_TRUE(child->HasEnded());
    EXPECT_TRUE(child->HasEnded());  // asking again is fine
    EXPECT_TRUE(Readable(*child, 0));
    EXPECT_EQ(ReadFile(record), "0\n");
}

TEST(StartProgram, PassesEnvironmentAndCurrentFolder)
{
    TempFolder folder;
    ScopedVariable variable("QUILPIK_PROCESS_TEST", "値 with spaces");
    const std::string record = folder / "record";
    WriteScript(folder / "game", "{ printf '%s\\n' \"$QUILPIK_PROCESS_TEST\"; pwd -P; } > " +
                                     ShellQuoted(record) + "\n");
    auto started = platform::StartProgram(NoPrefix, folder / "game");
    ASSERT_TRUE(Succeeded(started));
    auto& child = *started;
    child->WaitUntilEnded();
    EXPECT_EQ(ReadFile(record),
              "値 with spaces\n" + fs::current_path().lexically_normal().string() + "\n");
}

TEST(StartProgram, RunsExactlyThePathEvenWithSpaces)
{
    // "Game Dir/JPvard" is the program. Beside the folder sits an executable "Game": split
    // at the space, the path would start it with the argument "Dir/JPvard".
    TempFolder folder;
    const std::string record = folder / "record";
    WriteScript(folder / "Game Dir/JPvard", "echo right \"$#\" >> " + ShellQuoted(record) + "\n");
    WriteScript(folder / "Game", "echo decoy \"$#\" >> " + ShellQuoted(record) + "\n");
    WriteScript(folder / "ゲーム フォルダ/Vardo Quil", "echo japanese >> " + ShellQuoted(record) + "\n");

    auto started = platform::StartProgram(NoPrefix, folder / "Game Dir/JPvard");
    ASSERT_TRUE(Succeeded(started));
    auto& child = *started;
    child->WaitUntilEnded();
    EXPECT_EQ(ReadFile(record), "right 0\n");

    auto japanese = platform::StartProgram(NoPrefix, folder / "ゲーム フォルダ/Vardo Quil");
    ASSERT_TRUE(Succeeded(japanese));
    (*japanese)->WaitUntilEnded();
    EXPECT_EQ(ReadFile(record), "right 0\njapanese\n");
}

TEST(StartProgram, FailsForAMissingFile)
{
    TempFolder folder;
    const auto missing = platform::StartProgram(NoPrefix, folder / "missing");
    EXPECT_FALSE(missing);
    EXPECT_TRUE(IsError(missing, Action::Start, folder / "missing", ErrorCode::NotFound));
    const auto empty = platform::StartProgram(NoPrefix, "");
    EXPECT_FALSE(empty);
    EXPECT_TRUE(IsError(empty, Action::Start, "", ErrorCode::NotFound));
}

TEST(StartProgram, AProgramOpenForWritingIsInUse)
{
    TempFolder folder;
    WriteScript(folder / "game", "exit 0\n");
    const int writer = open((folder / "game").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const auto started = platform::StartProgram(NoPrefix, folder / "game");
    EXPECT_FALSE(started);
    close(writer);
    EXPECT_TRUE(IsError(started, Action::Start, folder / "game", ErrorCode::InUse));
    EXPECT_EQ(started.error().systemCode, ETXTBSY);
}

TEST(StartProgram, FailsForAFileThatIsNotExecutable)
{
    // No execute permission: even root may not run it.
    TempFolder folder;
    const std::string record = folder / "record";
    WriteFile(folder / "game", "#!/bin/sh\n: > " + ShellQuoted(record) + "\n");
    fs::permissions(FsPath(folder / "game"), fs::perms(0644));
    const auto notExecutable = platform::StartProgram(NoPrefix, folder / "game");
    EXPECT_FALSE(notExecutable);
    EXPECT_TRUE(IsError(notExecutable, Action::Start, folder / "game", ErrorCode::AccessDenied));

    // A folder is no program either.
    ASSERT_TRUE(platform::CreateFolders(folder / "folder"));
    const auto aFolder = platform::StartProgram(NoPrefix, folder / "folder");
    EXPECT_FALSE(aFolder);
    EXPECT_TRUE(IsError(aFolder, Action::Start, folder / "folder", ErrorCode::AccessDenied));

    // Executable, but no format the system knows (no shebang, no shell behind our back).
    WriteFile(folder / "text", ": > " + ShellQuoted(record) + "\n");
    fs::permissions(FsPath(folder / "text"), fs::perms(0755));
    const auto text = platform::StartProgram(NoPrefix, folder / "text");
    EXPECT_FALSE(text);
    EXPECT_TRUE(IsError(text, Action::Start, folder / "text", ErrorCode::NotAProgram));

    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(platform::FileExists(record));
}

TEST(StartProgram, StartsAWindowsExecutableThroughWine)
{
    // A fake `wine`, first on PATH, records the arguments it is given.
    TempFolder folder;
    const std::string record = folder / "record";
    WriteScript(folder / "bin/wine", "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; "
                                     "done; } > " + ShellQuoted(record + ".tmp") + " && mv " +
                                         ShellQuoted(record + ".tmp") + " " + ShellQuoted(record) + "\n");
    const std::string game = folder / "Program Files/Vardo Quil/JPvard.exe";
    WriteFile(game, std::string("MZ\x90\0\x03\0\0\0", 8));  // not executable itself
    ScopedVariable path("PATH", folder / "bin" + ":" + (std::getenv("PATH") ? std::getenv("PATH") : ""));

    auto started = platform::StartProgram(NoPrefix, game);
    ASSERT_TRUE(Succeeded(started));
    auto& child = *started;
    EXPECT_TRUE(Readable(*child, 10000));
    EXPECT_TRUE(child->HasEnded());
    // The one argument is the game's path, whole; the script's "$0" is the fake wine.
    EXPECT_EQ(ReadFile(record), "1\n" + game + "\n");
}

TEST(StartProgram, FailsForAWindowsExecutableWithoutWine)
{
    TempFolder folder;
    ASSERT_TRUE(platform::CreateFolders(folder / "empty bin"));
    const std::string game = folder / "JPvard.exe";
    WriteFile(game, "MZ");
    ScopedVariable path("PATH", folder / "empty bin");
    const auto started = platform::StartProgram(NoPrefix, game);
    EXPECT_FALSE(started);
    EXPECT_TRUE(IsError(started, Action::Start, "wine", ErrorCode::NoWine));
}

TEST(StartProgram, AnExecutableNotStartingWithMZRunsItself)
{
    // "M" alone, or "ZM", is no Windows executable.
    TempFolder folder;
    const std::string record = folder / "record";
    WriteScript(folder / "bin/wine", ": > " + ShellQuoted(folder / "wine ran") + "\n");
    ScopedVariable path("PATH", folder / "bin" + ":" + (std::getenv("PATH") ? std::getenv("PATH") : ""));
    WriteScript(folder / "game", "echo itself > " + ShellQuoted(record) + "\n");
    auto started = platform::StartProgram(NoPrefix, folder / "game");
    ASSERT_TRUE(Succeeded(started));
    auto& child = *started;
    child->WaitUntilEnded();
    EXPECT_EQ(ReadFile(record), "itself\n");
    EXPECT_FALSE(platform::FileExists(folder / "wine ran"));
}

// Both ways of learning that the program ended: a pidfd, and the waiting thread that a
// kernel without pidfds leaves.
class EndWatch : public ::testing::TestWithParam<bool> {
protected:
    EndWatch() { platform::AllowPidfd(GetParam()); }
    ~EndWatch() override { platform::AllowPidfd(true); }
};

INSTANTIATE_TEST_SUITE_P(Ways, EndWatch, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Pidfd" : "WaitingThread"; });

TEST_P(EndWatch, TheHandleBecomesReadableWhenTheProgramEnds)
{
    TempFolder folder;
    const std::string go = folder / "go";
    const std::string started = folder / "started";
    WriteScript(folder / "game", ": > " + ShellQuoted(started) + "\nwhile [ ! -e " + ShellQuoted(go) +
                                     " ]; do sleep 0.02; done\n");
    auto run = platform::StartProgram(NoPrefix, folder / "game");
    ASSERT_TRUE(Succeeded(run));
    auto& child = *run;
    ASSERT_GE(child->WaitHandle(), 0);
    ASSERT_TRUE(Appears(started));

    EXPECT_FALSE(child->HasEnded());
    EXPECT_FALSE(Readable(*child, 100));
    EXPECT_FALSE(child->HasEnded());

    WriteFile(go, "");
    EXPECT_TRUE(Readable(*child, 10000));
    EXPECT_TRUE(child->HasEnded());
    child->WaitUntilEnded();  // returns at once
}

TEST_P(EndWatch, WaitUntilEndedBlocksUntilTheEnd)
{
    TempFolder folder;
    const std::string done = folder / "done";
    WriteScript(folder / "game", "sleep 0.3\n: > " + ShellQuoted(done) + "\n");
    auto started = platform::StartProgram(NoPrefix, folder / "game");
    ASSERT_TRUE(Succeeded(started));
    auto& child = *started;
    child->WaitUntilEnded();
    EXPECT_TRUE(platform::FileExists(done));
    EXPECT_TRUE(child->HasEnded());
}

// A crash is a program ended by a signal; an exit status never is, whatever its number.
TEST_P(EndWatch, ACrashIsAnEndBySignal)
{
    struct Case {
        const char* script;
        bool crash;
    };
    const Case cases[] = {
        {"exit 0\n", false},
        {"exit 139\n", false},
        {"kill -SEGV $$\n", true},
        {"kill -KILL $$\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempFolder folder;
        WriteScript(folder / "game", c.script);
        auto started = platform::StartProgram(NoPrefix, folder / "game");
        ASSERT_TRUE(Succeeded(started));
        auto& child = *started;
        child->WaitUntilEnded();
        EXPECT_EQ(child->EndedByCrash(), c.crash);
    }

    // Not while it runs.
    TempFolder folder;
    const std::string go = folder / "go";
    WriteScript(folder / "game", "while [ ! -e " + ShellQuoted(go) + " ]; do sleep 0.02; done\nkill -SEGV $$\n");
    auto started = platform::StartProgram(NoPrefix, folder / "game");
    ASSERT_TRUE(Succeeded(started));
    auto& child = *started;
    EXPECT_FALSE(child->EndedByCrash());
    WriteFile(go, "");
    child->WaitUntilEnded();
    EXPECT_TRUE(child->EndedByCrash());
}

TEST_P(EndWatch, AProgramThatEndedIsReaped)
{
    TempFolder folder;
    WriteScript(folder / "game", "exit 3\n");
    const std::set<int> before = OurChildren();
    auto started = platform::StartProgram(NoPrefix, folder / "game");
    ASSERT_TRUE(Succeeded(started));
    auto& child = *started;
    ASSERT_TRUE(Readable(*child, 10000));
    if (GetParam()) {  // a pidfd reaps nothing by itself: the program waits as a zombie
        EXPECT_NE(OurChildren(), before);
    }
    child.reset();
    EXPECT_EQ(OurChildren(), before);
}

TEST_P(EndWatch, DestroyingItLeavesTheProgramRunning)
{
    TempFolder folder;
    const std::string go = folder / "go";
    const std::string started = folder / "started";
    const std::string done = folder / "done";
    WriteScript(folder / "game", ": > " + ShellQuoted(started) + "\nwhile [ ! -e " + ShellQuoted(go) +
                                     " ]; do sleep 0.02; done\n: > " + ShellQuoted(done) + "\n");
    const std::set<int> before = OurChildren();
    auto run = platform::StartProgram(NoPrefix, folder / "game");
    ASSERT_TRUE(Succeeded(run));
    auto& child = *run;
    ASSERT_TRUE(Appears(started));
    child.reset();
    WriteFile(go, "");
    EXPECT_TRUE(Appears(done));
    if (!GetParam()) {
        // The waiting thread still reaps it and tells a pipe whose reader is gone: that
        // must not take this program down (SIGPIPE).
        Within(std::chrono::seconds(10), [&] { return OurChildren() == before; });
        EXPECT_EQ(OurChildren(), before);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

TEST(StartProgram, StopsTheProgramAndReportsWhenItsEndCannotBeWatched)
{
    // Without pidfds the waiting thread needs a pipe, two descriptors, and only one is free.
    TempFolder folder;
    const std::string go = folder / "go";
    WriteScript(folder / "game", "while [ ! -e " + ShellQuoted(go) + " ]; do sleep 0.02; done\n");
    const std::set<int> before = OurChildren();
    auto started = [&] {
        WithoutPidfd noPidfd;
        OneFreeDescriptor oneFree;
        return platform::StartProgram(NoPrefix, folder / "game");
    }();
    EXPECT_FALSE(started);
    EXPECT_TRUE(IsError(started, Action::Start, folder / "game"));
    EXPECT_EQ(started.error().systemCode, EMFILE);
    // Stopped and reaped: nothing runs that nobody watches.
    EXPECT_EQ(OurChildren(), before);

    // With a pidfd the one descriptor is enough.
    started = [&] {
        OneFreeDescriptor oneFree;
        return platform::StartProgram(NoPrefix, folder / "game");
    }();
    ASSERT_TRUE(Succeeded(started));
    auto& child = *started;
    // The game inherits the tight limit, under which its shell may give up at once; what
    // counts here is that its end is watched.
    WriteFile(go, "");
    EXPECT_TRUE(Readable(*child, 10000));
    child->WaitUntilEnded();
}

// A launcher's command: its program looked for as execvp looks for it, every argument passed
// as it is, with no shell between.
TEST(StartCommand, FindsTheProgramAsAShellWouldAndPassesEveryArgument)
{
    TempFolder folder;
    const std::string record = folder / "record";
    const std::string recorder = "printf '%s|' \"$0\" \"$@\" > " + ShellQuoted(record) + "\n";
    WriteScript(folder / "first/launch", recorder);
    WriteScript(folder / "second/launch", "exit 0\n");
    WriteFile(folder / "early/launch", "not runnable");  // passed over: not executable
    WriteScript(folder / "dir with space/own launcher", recorder);
    ScopedVariable path("PATH", folder / "early:" + folder / "first:" + folder / "second");
    const std::vector<std::string> arguments = {"", "two words", "%command%", "-v", "$HOME", "'\"", "日本語"};

    struct Case {
        const char* name;
        std::string command;
        std::string found;
    };
    const std::vector<Case> cases = {
        {"a name, on the PATH", "launch", folder / "first/launch"},
        {"a path", folder / "dir with space/own launcher", folder / "dir with space/own launcher"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::FindCommand(c.command).value(), c.found);
        std::vector<std::string> command = {c.command};
        command.insert(command.end(), arguments.begin(), arguments.end());
        auto started = platform::StartCommand(command);
        ASSERT_TRUE(Succeeded(started));
        auto& child = *started;
        EXPECT_TRUE(child->StartsTheGame());
        child->WaitUntilEnded();
        std::string expected = c.found + "|";
        for (const std::string& argument : arguments)
            expected += argument + "|";
        EXPECT_EQ(ReadFile(record), expected);
    }
}

TEST(StartCommand, ACommandThatIsNotThereOrCannotRunIsNotStarted)
{
    TempFolder folder;
    WriteFile(folder / "bin/plain file", "not runnable");
    WriteFile(folder / "bin/no program", "neither a script nor a program");
    fs::permissions(FsPath(folder / "bin/no program"), fs::perms(0755));
    ScopedVariable path("PATH", folder / "bin");
    struct Case {
        const char* name;
        std::string command;
        bool found;
        std::optional<ErrorCode> code;
    };
    const std::vector<Case> cases = {
        {"not on the PATH", "missing", false, ErrorCode::NotFound},
        {"a missing path", folder / "bin/missing", false, ErrorCode::NotFound},
        {"not executable", "plain file", false, ErrorCode::AccessDenied},
        {"a folder", folder / "bin", false, std::nullopt},
        {"found, yet no program", "no program", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = platform::FindCommand(c.command);
        EXPECT_EQ(!found, !c.found);
        if (!c.found) {
            EXPECT_TRUE(IsError(found, Action::Start, c.command, c.code));
        }
        const auto started = platform::StartCommand({c.command});
        EXPECT_FALSE(started);
        EXPECT_TRUE(IsError(started, Action::Start, c.command, c.code));
    }
    const auto nothing = platform::StartCommand({});
    EXPECT_FALSE(nothing);
    EXPECT_TRUE(IsError(nothing, Action::Start, "", ErrorCode::NotFound));
}
