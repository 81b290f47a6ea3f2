/*
 * Lays out an installation under one root folder, runs the driver against it in a child process,
 * killing it midway if asked, and reads back what is on disk. Layout writes the slots, history,
 * settings and a shell script that plays the game; both public run functions go through Run, which
 * forks, waits and returns the driver's standard output with whether the kill took effect.
 * Snapshots and the list of temporary files capture the state on disk. A game can outlive its
 * killed driver, so WaitForGameEnd has to come before checks on files the game writes.
 */
#include "DriverRuns.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/GamePrefix.h"
#include "support/ShellQuoted.h"
#include "support/TempFolder.h"
#include "support/Within.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

bool Exists(const std::string& path)
{
    std::error_code ignored;
    return fs::exists(FsPath(path), ignored);
}

}  // namespace

Layout::Layout(const std::string& rootFolder, const std::string& gameFolder)
    : root(rootFolder),
      prefix(rootFolder + "/prefix"),
      gameDir(rootFolder + "/prefix/drive_c/Games/" + gameFolder + "/"),
      appDir(rootFolder + "/app/"),
      exePath(rootFolder + "/app/QUILPIK"),
      setDir(rootFolder + "/set"),
      notes(rootFolder + "/notes")
{
    MakeGamePrefix(prefix, gameFolder);
    for (int n = 1; n <= 8; ++n)
        fs::create_directories(FsPath(appDir + std::to_string(n)));
    fs::create_directories(FsPath(setDir));
    fs::create_directories(FsPath(notes));
    fs::create_directories(FsPath(TrashFiles()));
}

std::string Layout::SlotFile(int n) const
{
    return appDir + std::to_string(n) + "/Vardsave.dat";
}

std::string Layout::SetFile(int n) const
{
    return setDir + "/" + std::to_string(n) + "/Vardsave.dat";
}

void Layout::Put(const std::string& path, const std::string& content, long long writtenAt) const
{
    WriteFile(path, content);
    SetLastWriteTime(path, writtenAt);
}

// Writes the version files, oldest first, and a record that matches them. Two versions give "next
// 3" and files starting with 00000001 and 00000002, with hours 00 and 01 in their names. The hour
// has room for a single digit after its zero, so at most ten versions keep the name well formed.
void Layout::PutHistory(int n, const std::vector<std::string>& versions) const
{
    std::string record = "QuilPik history 1\nnext " + std::to_string(versions.size() + 1) + "\n";
    for (std::size_t at = 0; at < versions.size(); ++at) {
        char name[64];
        std::snprintf(name, sizeof name, "%08zu-20240101T0%zu0000Z.dat", at + 1, at);
        Put(HistoryFolder(n) + "/" + name, versions[at]);
        record += "version " + std::string(name) + " 1704067200 game - - -\n";
    }
    WriteFile(HistoryFolder(n) + "/record.txt", record);
}

// The contents come in directory order, which is unspecified, so compare them without regard to
// order. A missing history folder gives an empty list.
std::vector<std::string> Layout::VersionContents(int n) const
{
    std::vector<std::string> contents;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(FsPath(HistoryFolder(n)), ignored)) {
        if (entry.path().extension() == ".dat")
            contents.push_back(ReadFile(entry.path().string()));
    }
    return contents;
}

// otherBytes is a minimum size for the whole file, not for the extra section: lines are added
// until the total reaches it, and the last one may run past it. Zero leaves the section out.
void Layout::PutSettings(const std::string& path, const std::string& tag, std::size_t otherBytes) const
{
    std::string content;
    for (int n = 1; n <= 8; ++n)
        content += "[P" + std::to_string(n) + "]\r\nName=" + tag + " name " + std::to_string(n) + "\r\nComment=" +
                   tag + " comment " + std::to_string(n) + "\r\n";
    if (otherBytes > 0)
        content += "[Other]\r\n";
    for (std::size_t line = 0; content.size() < otherBytes; ++line)
        content += "Line" + std::to_string(line) + "=" + tag + "\r\n";
    WriteFile(path, content);
}

// The script notes its argument count and its own path in "started", copies next-save beside
// itself as the game's save, and creates "ended" last. The save is kept in a file and read by cat,
// so its content needs no shell quoting.
void Layout::InstallGame(const std::string& save, bool fillDisk) const
{
    WriteFile(notes + "/next-save", save);
    std::string script = "#!/bin/sh\n"
                         "printf '%s\\n' \"$#\" \"$0\" > " + ShellQuoted(notes + "/started") + "\n"
                         "cat " + ShellQuoted(notes + "/next-save") + " > \"$(dirname \"$0\")/Vardsave.dat\"\n";
    // This cat stops only when a write fails, so fillDisk belongs on a small file system made for
    // the test.
    if (fillDisk)
        script += "cat /dev/zero > " + ShellQuoted(notes + "/filler") + " 2>/dev/null\n";
    script += ": > " + ShellQuoted(notes + "/ended") + "\n";
    WriteFile(gameDir + "JPvard.exe", script);
    // A script must be readable as well as executable for its interpreter to open it, also when
    // the driver runs as another user.
    fs::permissions(FsPath(gameDir + "JPvard.exe"), fs::perms::owner_all | fs::perms::group_exec |
                                                        fs::perms::others_exec | fs::perms::others_read |
                                                        fs::perms::group_read);
}

bool Layout::GameStarted() const
{
    return Exists(notes + "/started");
}

// A game that a killed driver had just started may not have noted its start yet: the test
// process adopts whatever the driver left running (RunDriver makes it a subreaper) and waits
// for all of it.
void Layout::WaitForGameEnd() const
{
    // waitpid returns -1 once no child is left, which ends the loop; until then it blocks.
    while (::waitpid(-1, nullptr, 0) > 0) {
    }
}

std::string Layout::GameNotes() const
{
    return ReadFile(notes + "/started");
}

// Changing the owner to another user needs root. lchown changes a symbolic link itself and leaves
// its target's owner alone.
void Layout::GiveToNobody() const
{
    const passwd* user = ::getpwnam("nobody");
    const group* users = ::getgrnam("nogroup");
    ASSERT_TRUE(user && users) << "no user nobody or group nogroup";
    auto give = [&](const fs::path& path) {
        ASSERT_EQ(::lchown(path.c_str(), user->pw_uid, users->gr_gid), 0) << path;
    };
    give(FsPath(root));
    for (const auto& entry : fs::recursive_directory_iterator(FsPath(root)))
        give(entry.path());
}

// Maps each regular file's path below the root, such as "/app/3/Vardsave.dat", to its content.
// Symbolic links, temporary files, the game program and the launch record are left out, so they
// cannot make two snapshots differ.
Snapshot TakeSnapshot(const Layout& layout)
{
    Snapshot files;
    for (const std::string& folder : {layout.appDir, layout.gameDir, layout.setDir}) {
        std::error_code ignored;
        for (auto it = fs::recursive_directory_iterator(FsPath(folder), ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored)) {
            const std::string path = it->path().string();
            if (!it->is_regular_file(ignored) || it->is_symlink(ignored) ||
                path.find(".quilpik-") != std::string::npos || path == layout.gameDir + "JPvard.exe" ||
                path == layout.LaunchRecord())
                continue;
            files[path.substr(layout.root.size())] = ReadFile(path);
        }
    }
    return files;
}

// Searches the whole root, not just the folders of a snapshot, and matches the file name alone, so
// the name of a parent folder does not count.
std::vector<std::string> TemporaryFiles(const Layout& layout)
{
    std::vector<std::string> found;
    std::error_code ignored;
    for (auto it = fs::recursive_directory_iterator(FsPath(layout.root), ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->path().filename().string().find(".quilpik-") != std::string::npos)
            found.push_back(it->path().string());
    }
    return found;
}

// The driver prints "done" last, so a run that was killed earlier or returned early with an error
// lacks it.
bool DriverRun::Finished() const
{
    return output.ends_with("done\n");
}

// Holds the driver to its own report: "occupied 3" claims slot 3, whose number starts after nine
// characters, and the slot is returned if its save file is not there.
std::vector<int> DriverRun::ClaimedButMissing(const Layout& layout) const
{
    std::vector<int> missing;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("occupied ")) {
            const int slot = std::stoi(line.substr(9));
            if (!fs::is_regular_file(FsPath(layout.SlotFile(slot))))
                missing.push_back(slot);
        }
    }
    return missing;
}

namespace {

// Starts the driver; waitToKill, when given, returns when the driver is to be killed.
DriverRun Run(const Layout& layout, const std::vector<std::string>& arguments,
              const std::function<void()>& waitToKill, bool unprivileged)
{
    // Only root can switch users; otherwise the driver runs as the current user. setpriv replaces
    // itself with the driver, so the child's process id stays the one to kill.
    std::vector<std::string> command;
    if (unprivileged && ::geteuid() == 0)
        command = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    command.push_back(ROBUSTNESS_DRIVER);
    command.push_back(layout.exePath);
    command.insert(command.end(), arguments.begin(), arguments.end());

    std::vector<std::string> environment;
    // The variables set below are dropped here first, so the driver never sees two entries with
    // the same name.
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        if (!entry.starts_with("WINEPREFIX=") && !entry.starts_with("TZ=") && !entry.starts_with("LC_ALL=") &&
            !entry.starts_with("HOME=") && !entry.starts_with("XDG_DATA_HOME="))
            environment.push_back(entry);
    }
    // Saves that the commands replace go to a trash under the root, never the user's.
    environment.insert(environment.end(), {"WINEPREFIX=" + layout.prefix, "TZ=UTC", "LC_ALL=C.UTF-8",
                                           "HOME=" + layout.Home(), "XDG_DATA_HOME=" + layout.Home() + "/data"});

    // These arrays point into the strings of command and environment, so neither vector may change
    // from here until the exec.
    std::vector<char*> argv, envp;
    for (std::string& part : command)
        argv.push_back(part.data());
    argv.push_back(nullptr);
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    // In memory: a full file system must not cut the driver's report.
    const int output = ::memfd_create("driver-output", MFD_CLOEXEC);
    EXPECT_GE(output, 0);
    // dup2 clears the close-on-exec flag on the copy, so the driver keeps the memory file as its
    // standard output only. If the exec fails, the child exits with 127 and the output stays
    // empty.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output, STDOUT_FILENO);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }

    DriverRun run;
    if (waitToKill) {
        waitToKill();
        run.killed = ::kill(child, SIGKILL) == 0;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // kill also succeeds on a child that has exited but was not waited for yet. Only the wait
    // status tells whether the signal ended the driver or came too late.
    run.killed = run.killed && WIFSIGNALED(status);
    char buffer[4096];
    // The file offset is shared with the child and stands where its writes ended. pread starts at
    // its own offset, 0, and leaves the shared one alone.
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(output, buffer, sizeof buffer, at);
        if (got <= 0)
            break;
        run.output.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
    ::close(output);
    return run;
}

}  // namespace

DriverRun RunDriver(const Layout& layout, const std::vector<std::string>& arguments,
                    std::optional<std::chrono::microseconds> killAfter, bool unprivileged)
{
    std::function<void()> waitToKill;
    // The delay counts from the fork, so a very short one can end the child before the driver has
    // printed anything.
    if (killAfter)
        waitToKill = [delay = *killAfter] { std::this_thread::sleep_for(delay); };
    return Run(layout, arguments, waitToKill, unprivileged);
}

DriverRun RunDriverKilledWhen(const Layout& layout, const std::vector<std::string>& arguments,
                              const std::function<bool()>& ready)
{
    // On a timeout the test is marked as failed, but the wait still returns, so the driver is
    // killed and does not linger.
    return Run(layout, arguments, [&] {
        if (!Within(std::chrono::seconds(30), ready, std::chrono::milliseconds(2)))
            ADD_FAILURE() << "the driver was not ready to be killed within 30 seconds";
    }, false);
}

// Content("ab", 6) grows "ab:" to "ab:abab" and cuts it to "ab:aba". The tag must not be empty for
// sizes above 1, or the loop would never end. Sizes shorter than the tag cut the tag itself, so
// different tags can then give equal content.
std::string Content(const std::string& tag, std::size_t size)
{
    std::string content = tag + ":";
    while (content.size() < size)
        content += tag;
    content.resize(size);
    return content;
}
