#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The program's folder, a game installed in a Wine-style prefix, a set folder and a folder of
// notes from the stand-in game, all under one root; the driver runs one operation on them
// in a process of its own.
class Layout {
public:
    // gameFolder: the game's folder name under "C:\Games", as the registry names it.
    explicit Layout(const std::string& root, const std::string& gameFolder = "Vardo Quil");

    std::string SlotFile(int n) const;
    std::string SetFile(int n) const;
    std::string GameSave() const { return gameDir + "Vardsave.dat"; }
    std::string Settings() const { return appDir + "QUILPIK.INI"; }
    std::string SetSettings() const { return setDir + "/QUILPIK.INI"; }
    std::string LaunchRecord() const { return appDir + "QUILPIK.LAUNCH"; }
    std::string HistoryFolder(int n) const { return appDir + "history/" + std::to_string(n); }
    // The driver's home and its trash (the trashed files themselves).
    std::string Home() const { return root + "/home"; }
    std::string TrashFiles() const { return root + "/home/data/Trash/files"; }

    // Puts a file with a fixed last-write time, making its folders.
    void Put(const std::string& path, const std::string& content, long long writtenAt = 1700000000) const;
    // Versions in slot n's history, oldest first, with their record, as the program keeps them.
    void PutHistory(int n, const std::vector<std::string>& versions) const;
    // The contents of the version files in slot n's history.
    std::vector<std::string> VersionContents(int n) const;
    // A settings file with a name and a comment for each of the eight slots, and a section of
    // other lines of about otherBytes after them.
    void PutSettings(const std::string& path, const std::string& tag, std::size_t otherBytes = 0) const;

    // A game that notes its arguments, writes `save` as its save and ends; with fillDisk it
    // fills the file system after saving.
    void InstallGame(const std::string& save, bool fillDisk = false) const;
    bool GameStarted() const;
    // The game outlives a killed driver: its save is checked once it has ended. Waits for
    // every process that drivers left behind.
    void WaitForGameEnd() const;
    // What the game noted: its argument count and its own path, one a line.
    std::string GameNotes() const;

    // Hands the whole root to the user "nobody", for runs as that user.
    void GiveToNobody() const;

    std::string root;
    std::string prefix;
    std::string gameDir;  // ends in a separator
    std::string appDir;   // ends in a separator
    std::string exePath;
    std::string setDir;   // no separator at its end
    std::string notes;    // the game's notes, outside every folder the program touches
};

// Regular files under the program's, the game's and the set's folders, by path, without the
// game itself, without temporary files left by a killed copy and without the launch record
// (a killed launch leaves it on purpose; the tests about it look at it themselves).
using Snapshot = std::map<std::string, std::string>;
Snapshot TakeSnapshot(const Layout& layout);
// Temporary files of copies anywhere under the root.
std::vector<std::string> TemporaryFiles(const Layout& layout);

struct DriverRun {
    std::string output;  // the message boxes, the occupied rows and "done"
    bool killed = false;
    bool Finished() const;
    // The rows that the table shows with a save but whose slot file is not there.
    std::vector<int> ClaimedButMissing(const Layout& layout) const;
};

// Runs the driver on the layout: to its end, or killed with SIGKILL after killAfter.
// Unprivileged runs go through setpriv as "nobody" when this process is root.
DriverRun RunDriver(const Layout& layout, const std::vector<std::string>& arguments,
                    std::optional<std::chrono::microseconds> killAfter = std::nullopt,
                    bool unprivileged = false);

// Runs the driver on the layout and kills it with SIGKILL as soon as ready() is true (it is
// asked every few milliseconds, for at most 30 seconds).
DriverRun RunDriverKilledWhen(const Layout& layout, const std::vector<std::string>& arguments,
                              const std::function<bool()>& ready);

// Content that tells itself apart from every other: tag, then filler up to size bytes.
std::string Content(const std::string& tag, std::size_t size);
