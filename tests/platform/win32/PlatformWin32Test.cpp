// The Win32 backend on the services themselves: the registry, top-level windows, starting a
// program, files under Japanese names, the settings file in code page 932, the locale.
#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/Encoding.h"
#include "platform/Files.h"
#include "platform/InstanceLock.h"
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "platform/TopLevelWindows.h"
#include "platform/win32/DroppedStart.h"
#include "platform/win32/LocaleWin32.h"
#include "platform/win32/Wide.h"
#include "support/ErrorCheck.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"
#include "support/Within.h"

namespace fs = std::filesystem;
using platform::FileStamp;
using platform::RegistryString;

namespace {

// --- Registry -------------------------------------------------------------------------------

constexpr const wchar_t* TestKey = L"Software\\quilpik test key";
// The same key as TestKey in UTF-8: the platform functions take UTF-8, while the fixture below
// calls the wide Win32 functions. The two must name the same key, or the tests would read a key
// that nobody wrote.
constexpr const char* TestKeyUtf8 = "Software\\quilpik test key";

// Windows has no Wine prefix: its registry is the system's own, which is always there to read.
const platform::WinePrefix NoPrefix;

// Unwraps the result for the tests. A key or value that is not there is no error here: it comes
// back as a RegistryString whose keyExists and state tell what was found.
RegistryString ReadSystemRegistry(const std::string& subkey, const std::string& valueName)
{
    return platform::ReadLocalMachineString(NoPrefix, subkey, valueName).value();
}

// A key of its own under HKLM, in the view asked for, removed again at the end.
class RegistryKey {
public:
    // The view is KEY_WOW64_32KEY or KEY_WOW64_64KEY and picks which of the two registry views of
    // 64-bit Windows gets the key. The checks are EXPECT because a constructor cannot use gtest's
    // ASSERT macros.
    explicit RegistryKey(REGSAM view) : view_(view)
    {
        // RegCreateKeyExW opens a key that already exists, values and all, so anything left by a
        // run that was cut short has to go first.
        Remove();
        EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, TestKey, 0, nullptr, 0, KEY_WRITE | view,
                                  nullptr, &key_, nullptr),
                  ERROR_SUCCESS);
    }
    ~RegistryKey()
    {
        // Closed before it is removed: Windows keeps a deleted key until the last handle to it is
        // closed.
        RegCloseKey(key_);
        Remove();
    }
    // The size is in bytes and counts the terminating null: "C:\64" has 5 characters, so (5 + 1) *
    // 2 = 12 bytes are stored. A failing ASSERT leaves only this helper, not the test that called
    // it.
    void SetString(const wchar_t* name, const std::wstring& value, DWORD type = REG_SZ)
    {
        ASSERT_EQ(RegSetValueExW(key_, name, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
    void SetNumber(const wchar_t* name, DWORD value)
    {
        ASSERT_EQ(RegSetValueExW(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                 sizeof value),
                  ERROR_SUCCESS);
    }

private:
    // Clears both views whichever one was asked for, since a leftover in the 32-bit view would
    // spoil the test that expects to find nothing there. The results are ignored because the key
    // is usually missing from at least one view. RegDeleteKeyExW refuses a key with subkeys, so
    // the tests may only add values.
    void Remove()
    {
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, TestKey, KEY_WOW64_32KEY, 0);
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, TestKey, KEY_WOW64_64KEY, 0);
    }
    REGSAM view_;
    HKEY key_ = nullptr;
};

TEST(RegistryWin32, FindsAKeyWrittenOnlyInTheThirtyTwoBitView)
{
    RegistryKey key(KEY_WOW64_32KEY);
    key.SetString(L"FilePathToHDD", L"C:\\ゲーム\\Vardo Quil");
    const RegistryString read = ReadSystemRegistry(TestKeyUtf8, "FilePathToHDD");
    EXPECT_TRUE(read.keyExists);
    EXPECT_EQ(read.state, RegistryString::State::Found);
    EXPECT_EQ(read.value, "C:\\ゲーム\\Vardo Quil");
    // Value names are case-insensitive in the registry.
    EXPECT_EQ(ReadSystemRegistry(TestKeyUtf8, "filepathtohdd").value,
              "C:\\ゲーム\\Vardo Quil");
}

TEST(RegistryWin32, DoesNotSeeAKeyOnlyInTheSixtyFourBitView)
{
    // The counterpart of the test above: the same value, but in the view the reader does not look
    // in, so even the key counts as absent.
    RegistryKey key(KEY_WOW64_64KEY);
    key.SetString(L"FilePathToHDD", L"C:\\64");
    EXPECT_FALSE(ReadSystemRegistry(TestKeyUtf8, "FilePathToHDD").keyExists);
}

TEST(RegistryWin32, AMissingKeyIsNotThere)
{
    const RegistryString read =
        ReadSystemRegistry("Software\\quilpik no such key", "FilePathToHDD");
    // Without the key, keyExists is false and the state is Missing. The next test has the same
    // state with keyExists true, so the state alone does not tell whether the key is there.
    EXPECT_FALSE(read.keyExists);
    EXPECT_EQ(read.state, RegistryString::State::Missing);
}

TEST(RegistryWin32, TellsMissingEmptyAndNonStringValuesApart)
{
    RegistryKey key(KEY_WOW64_32KEY);
    // Stored as a lone terminating null. It must come back as Found with an empty value, not as
    // Missing.
    key.SetString(L"Empty", L"");
    key.SetString(L"Expand", L"%ProgramFiles%\\Vardo Quil", REG_EXPAND_SZ);
    key.SetNumber(L"Number", 1);

    const RegistryString missing = ReadSystemRegistry(TestKeyUtf8, "FilePathToHDD");
    EXPECT_TRUE(missing.keyExists);
    EXPECT_EQ(missing.state, RegistryString::State::Missing);

    const RegistryString empty = ReadSystemRegistry(TestKeyUtf8, "Empty");
    EXPECT_EQ(empty.state, RegistryString::State::Found);
    EXPECT_EQ(empty.value, "");

    // Not expanded: the value as it stands.
    const RegistryString expand = ReadSystemRegistry(TestKeyUtf8, "Expand");
    EXPECT_EQ(expand.state, RegistryString::State::Found);
    EXPECT_EQ(expand.value, "%ProgramFiles%\\Vardo Quil");

    // A REG_DWORD is reported by its type; its bytes are not turned into text.
    EXPECT_EQ(ReadSystemRegistry(TestKeyUtf8, "Number").state,
              RegistryString::State::NotString);
}

TEST(RegistryWin32, WindowsPathsNeedNoMapping)
{
    // The path comes back character for character: backslashes stay, and so do the forward slashes
    // and the trailing one in the second case.
    EXPECT_EQ(platform::NativePathFromWindowsPath(NoPrefix, "C:\\Games\\Vardo Quil").value(), "C:\\Games\\Vardo Quil");
    EXPECT_EQ(platform::NativePathFromWindowsPath(NoPrefix, "C:/Games/").value(), "C:/Games/");
}

// --- Top-level windows ----------------------------------------------------------------------

// A top-level window of a class registered by the test, destroyed at the end.
class TestWindow {
public:
    explicit TestWindow(const wchar_t* title)
    {
        // A class name can be registered only once per process, so the static registers it for the
        // first window and later windows reuse the atom.
        static const ATOM windowClass = [] {
            WNDCLASSW description{};
            description.lpfnWndProc = DefWindowProcW;
            description.hInstance = GetModuleHandleW(nullptr);
            description.lpszClassName = L"QuilPikTestWindow";
            return RegisterClassW(&description);
        }();
        // The class is passed by its atom instead of its name. WS_OVERLAPPEDWINDOW does not
        // include WS_VISIBLE, so the window is created hidden, and the lookups by title must find
        // it all the same.
        window_ = CreateWindowExW(0, MAKEINTATOM(windowClass), title, WS_OVERLAPPEDWINDOW, 0, 0,
                                  200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(window_, nullptr);
    }
    // A window can be destroyed only by the thread that created it, so a TestWindow has to live
    // and die on one thread.
    ~TestWindow() { DestroyWindow(window_); }
    HWND Get() const { return window_; }

private:
    HWND window_ = nullptr;
};

TEST(TopLevelWindowsWin32, FindsAWindowByItsExactTitle)
{
    // Needs a desktop on which no window has this title: with the game itself running, this check
    // fails.
    EXPECT_FALSE(platform::TopLevelWindowExists("vardo quil"));
    {
        // The inner block destroys the window before the last check, which shows that the title is
        // looked up afresh each time.
        TestWindow game(L"vardo quil");
        EXPECT_TRUE(platform::TopLevelWindowExists("vardo quil"));
        EXPECT_TRUE(platform::BringTopLevelWindowToFront("vardo quil"));
        // One title is longer than the window's and one is shorter, so a match on the beginning
        // fails in either direction.
        EXPECT_FALSE(platform::TopLevelWindowExists("vardo quil 2"));
        EXPECT_FALSE(platform::TopLevelWindowExists("vardo"));
    }
    EXPECT_FALSE(platform::TopLevelWindowExists("vardo quil"));
}

TEST(TopLevelWindowsWin32, AWindowWithAnotherTitleIsNotTheGame)
{
    // This title begins with the game's name in other capitals: a lookup that ignored case and
    // compared only the beginning would take this window for the game.
    TestWindow other(L"Vardo Quil セーブファイル選択");
    EXPECT_FALSE(platform::TopLevelWindowExists("vardo quil"));
    EXPECT_FALSE(platform::BringTopLevelWindowToFront("vardo quil"));
    EXPECT_TRUE(platform::TopLevelWindowExists("Vardo Quil セーブファイル選択"));
}

TEST(TopLevelWindowsWin32, AMinimisedWindowIsBroughtForwardButNotRestored)
{
    TestWindow window(L"Vardo Quil セーブファイル選択");
    ShowWindow(window.Get(), SW_MINIMIZE);
    // True means that the window was found and brought forward, even though it is still minimised,
    // as the next check shows.
    EXPECT_TRUE(platform::BringTopLevelWindowToFront("Vardo Quil セーブファイル選択"));
    EXPECT_TRUE(IsIconic(window.Get()));
}

// --- Starting a program ---------------------------------------------------------------------

bool WaitForFile(const std::string& path)
{
    // The limit keeps a test from hanging when the program never writes its file.
    return Within(std::chrono::seconds(10), [&] { return platform::FileExists(path); }, std::chrono::milliseconds(50));
}

TEST(ProcessWin32, StartsExactlyThePathGivenEvenWithADecoyAtTheFirstSpace)
{
    TempFolder folder;
    // "C:\...\Game Dir\JPvard.exe" unquoted would start "C:\...\Game.exe" with arguments.
    const std::string decoy = folder / "ゲーム/Game.exe";
    const std::string game = folder / "ゲーム/Game Dir/JPvard.exe";
    // This also makes the parent folder "ゲーム", where the decoy goes.
    ASSERT_TRUE(platform::CreateFolders(folder / "ゲーム/Game Dir"));
    // RECORD_RUN_EXE writes a file named after its own path with ".ran" added, so the file's name
    // tells which of the copies ran.
    ASSERT_TRUE(platform::CopyFileReplacing(RECORD_RUN_EXE, decoy));
    ASSERT_TRUE(platform::CopyFileReplacing(RECORD_RUN_EXE, game));

    auto started = platform::StartProgram(NoPrefix, game);
    ASSERT_TRUE(Succeeded(started));
    auto& process = *started;
    EXPECT_NE(process->WaitHandle(), 0);
    // Has to come before the exit code is read: for a program still running, GetExitCodeProcess
    // succeeds and gives STILL_ACTIVE (259).
    process->WaitUntilEnded();
    EXPECT_TRUE(process->HasEnded());
    // Starts as 1 so that a code which was never filled in cannot pass for the expected 0.
    DWORD code = 1;
    // On Windows the wait handle is the process handle itself, and it stays usable after the
    // program's end for as long as the process object lives.
    ASSERT_TRUE(GetExitCodeProcess(reinterpret_cast<HANDLE>(process->WaitHandle()), &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(platform::FileExists(game + ".ran"));
    EXPECT_FALSE(platform::FileExists(decoy + ".ran"));
}

TEST(ProcessWin32, TheHandleIsSignalledWhenTheProgramEnds)
{
    TempFolder folder;
    const std::string game = folder / "JPvard.exe";
    ASSERT_TRUE(platform::CopyFileReplacing(RECORD_RUN_EXE, game));
    auto started = platform::StartProgram(NoPrefix, game);
    ASSERT_TRUE(Succeeded(started));
    auto& process = *started;
    const HANDLE handle = reinterpret_cast<HANDLE>(process->WaitHandle());
    // Waits on the raw handle, as an event loop would, without WaitUntilEnded. After 20 seconds
    // the result is WAIT_TIMEOUT and the check fails instead of hanging.
    EXPECT_EQ(WaitForSingleObject(handle, 20000), WAIT_OBJECT_0);
    EXPECT_TRUE(process->HasEnded());
    EXPECT_TRUE(WaitForFile(game + ".ran"));
}

// An exit code with the severity "error" of an NTSTATUS is a crash; any other is not.
TEST(ProcessWin32, ACrashIsAnExitWithAnErrorStatus)
{
    struct Case {
        const char* status;
        bool crash;
    };
    // The severity is the top two bits of the 32-bit status. 80000003 begins with binary 10, a
    // warning, so it is no crash; C0000005 and C0000409 begin with 11, an error, so they are.
    const Case cases[] = {{"00000000", false}, {"00000001", false}, {"80000003", false},
                          {"C0000005", true},  {"C0000409", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        TempFolder folder;
        // StartProgram passes no arguments, so the copy's file name carries the status to exit
        // with: "status-C0000005.exe" ends with 0xC0000005.
        const std::string game = folder / ("status-" + std::string(c.status) + ".exe");
        ASSERT_TRUE(platform::CopyFileReplacing(RECORD_RUN_EXE, game));
        auto started = platform::StartProgram(NoPrefix, game);
        ASSERT_TRUE(Succeeded(started));
        auto& process = *started;
        process->WaitUntilEnded();
        EXPECT_EQ(process->EndedByCrash(), c.crash);
    }
}

TEST(ProcessWin32, AMissingProgramIsReported)
{
    TempFolder folder;
    // Here the folder is missing as well as the file, and that too has to be told as NotFound.
    const auto missing = platform::StartProgram(NoPrefix, folder / "Game Dir/JPvard.exe");
    EXPECT_FALSE(missing);
    EXPECT_TRUE(IsError(missing, platform::Action::Start, folder / "Game Dir/JPvard.exe",
                        platform::ErrorCode::NotFound));
    const auto empty = platform::StartProgram(NoPrefix, "");
    EXPECT_FALSE(empty);
    EXPECT_TRUE(IsError(empty, platform::Action::Start, "", platform::ErrorCode::NotFound));
}

TEST(ProcessWin32, AFileThatIsNoProgramIsReported)
{
    TempFolder folder;
    const std::string text = folder / "JPvard.exe";
    // The name ends in ".exe" but the content is plain text, so the refusal comes from what the
    // file holds, not from its name.
    WriteFile(text, "not a program");
    EXPECT_TRUE(IsError(platform::StartProgram(NoPrefix, text), platform::Action::Start, text,
                        platform::ErrorCode::NotAProgram));
}

// Wine's dropped start (CreateProcessW failing with ERROR_INTERNAL_ERROR, no process left) is
// made again, three times in all at most; a start that succeeds or fails otherwise is made once.
TEST(ProcessWin32, OnlyAStartThatWineDroppedIsMadeAgain)
{
    struct Case {
        const char* what;
        // The failing cases end with an ERROR_SUCCESS that must never be reached: one start too
        // many would take it, and both the count and the result would be wrong.
        std::vector<unsigned long> results;  // of the starts in turn
        int starts;
        unsigned long result;
    };
    const Case cases[] = {
        {"started", {ERROR_SUCCESS, ERROR_SUCCESS}, 1, ERROR_SUCCESS},
        {"dropped once", {ERROR_INTERNAL_ERROR, ERROR_SUCCESS}, 2, ERROR_SUCCESS},
        {"dropped twice", {ERROR_INTERNAL_ERROR, ERROR_INTERNAL_ERROR, ERROR_SUCCESS}, 3, ERROR_SUCCESS},
        {"dropped every time", {ERROR_INTERNAL_ERROR, ERROR_INTERNAL_ERROR, ERROR_INTERNAL_ERROR, ERROR_SUCCESS}, 3,
         ERROR_INTERNAL_ERROR},
        {"missing", {ERROR_FILE_NOT_FOUND, ERROR_SUCCESS}, 1, ERROR_FILE_NOT_FOUND},
        {"no such folder", {ERROR_PATH_NOT_FOUND, ERROR_SUCCESS}, 1, ERROR_PATH_NOT_FOUND},
        {"not a program", {ERROR_BAD_EXE_FORMAT, ERROR_SUCCESS}, 1, ERROR_BAD_EXE_FORMAT},
        {"access denied", {ERROR_ACCESS_DENIED, ERROR_SUCCESS}, 1, ERROR_ACCESS_DENIED},
        {"for another machine", {ERROR_EXE_MACHINE_TYPE_MISMATCH, ERROR_SUCCESS}, 1, ERROR_EXE_MACHINE_TYPE_MISMATCH},
        {"dropped, then missing", {ERROR_INTERNAL_ERROR, ERROR_FILE_NOT_FOUND, ERROR_SUCCESS}, 2, ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int starts = 0;
        // The lambda stands in for the real start: starts++ picks the next result and counts the
        // call. For "dropped twice" the calls return results 0, 1 and 2, the last a success, so
        // starts ends at 3. at() throws if more starts are made than are listed.
        const unsigned long result = platform::StartPastDroppedStarts([&] { return c.results.at(starts++); });
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(result, c.result);
    }
}

// A launcher's command: found on the PATH with ".exe" added, as Windows finds a program, and
// every argument arrives as it was given, through the command line's quoting.
TEST(ProcessWin32, ALaunchersCommandIsFoundOnThePathAndGetsEveryArgumentAsItIs)
{
    TempFolder folder;
    const std::string launcher = folder / "launcher bin/launch.exe";
    ASSERT_TRUE(platform::CreateFolders(folder / "launcher bin"));
    ASSERT_TRUE(platform::CopyFileReplacing(RECORD_RUN_EXE, launcher));
    // Replaces the whole PATH with two entries. The first folder does not exist and has to be
    // passed over; the second has a space in its name, which must not split it.
    ScopedVariable path("PATH", folder / "empty;" + folder / "launcher bin");
    // Most of these need care on a Windows command line. An empty argument vanishes unless quoted,
    // and an inner quote needs a backslash before it. "ends with a backslash\" has spaces and so
    // needs quotes, and its last backslash must then be doubled, or it would escape the closing
    // quote. "back\slash\" has no spaces and can go as it is. "%command%" must arrive as text, not
    // as a variable to expand.
    const std::vector<std::string> arguments = {"plain", "two words", "", "back\\slash\\", "quote\"inside",
                                                "ends with a backslash\\", "\\\\server\\share", "%command%",
                                                "日本語"};

    // Only the file name is compared, not the folder's spelling. value_or turns a launcher that
    // was not found into a plain mismatch.
    EXPECT_EQ(platform::NameOf(platform::FindCommand("launch").value_or("")), "launch.exe");
    std::vector<std::string> command = {"launch"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    auto started = platform::StartCommand(command);
    ASSERT_TRUE(Succeeded(started));
    auto& process = *started;
    // True for a process made by StartCommand: it is the launcher, which starts the game in its
    // turn.
    EXPECT_TRUE(process->StartsTheGame());
    process->WaitUntilEnded();
    std::string expected;
    for (const std::string& argument : arguments)
        expected += argument + "\n";
    // The recorder writes one argument per line, without the program's own name. The nine
    // arguments give nine lines, and the empty one is a blank line.
    EXPECT_EQ(ReadFile(launcher + ".ran"), expected);

    const auto noLauncher = platform::StartCommand({"no-such-launcher"});
    EXPECT_FALSE(noLauncher);
    EXPECT_TRUE(IsError(noLauncher, platform::Action::Start, "no-such-launcher", platform::ErrorCode::NotFound));
}

// --- Files ----------------------------------------------------------------------------------

TEST(FilesWin32, CopyReplacesTheTargetAndKeepsTheLastWriteTimeUnderJapaneseNames)
{
    TempFolder folder;
    const std::string source = folder / "スロット 表/1/Vardsave.dat";
    // In code page 932 the second byte of "表" is 0x5C, the backslash. A path that passed through
    // that code page bytewise would be cut inside this character.
    const std::string target = folder / "ゲーム フォルダ/Vardo Quil 表/Vardsave.dat";
    WriteFile(source, "セーブ");
    // 24 bytes against the 9 of the new save in UTF-8: if the old content were overwritten without
    // being cut short, its tail would still be there.
    WriteFile(target, "an older and longer save");
    // File times on Windows count in steps of 100 ns, so the nanoseconds end in 00. A finer value
    // could not come back equal.
    SetLastWriteTime(source, 1700000000, 123456700);
    ASSERT_TRUE(Succeeded(platform::CopyFileReplacing(source, target)));
    EXPECT_EQ(ReadFile(target), "セーブ");
    EXPECT_EQ(platform::LastWriteStamp(target), (FileStamp{1700000000, 123456700}));
    EXPECT_TRUE(platform::SameContent(source, target));
    // Nothing else is left in the target's folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry :
         fs::directory_iterator(FsPath(folder / "ゲーム フォルダ/Vardo Quil 表")))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(FilesWin32, ForwardSlashesWorkAsSeparators)
{
    TempFolder folder;
    const std::string path = folder.Path() + "/セーブ/データ";
    // Neither folder exists yet, so the whole chain is made from a path with forward slashes,
    // Japanese names included.
    ASSERT_TRUE(platform::CreateFolders(path));
    ASSERT_TRUE(platform::WriteWholeFile(path + "/a.dat", "x"));
    EXPECT_TRUE(platform::FileExists(folder / "セーブ/データ/a.dat"));
    EXPECT_TRUE(platform::RemoveFile(path + "/a.dat"));
}

TEST(FilesWin32, ErrorsCarryTheCauseAndTheSystemsNumberAndMessage)
{
    TempFolder folder;
    const auto missing = platform::ReadWholeFile(folder / "ない.dat");
    EXPECT_FALSE(missing.has_value());
    EXPECT_TRUE(IsError(missing, platform::Action::Open, folder / "ない.dat", platform::ErrorCode::NotFound));
    // The folder exists and only the file is missing, hence ERROR_FILE_NOT_FOUND and not
    // ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(missing.error().systemCode, ERROR_FILE_NOT_FOUND);

    // Another program holds the file open without sharing it.
    WriteFile(folder / "使用中.dat", "x");
    // A share mode of 0 refuses every other open of the file until this handle is closed, even
    // from the same process.
    const HANDLE held = CreateFileW(platform::WideFromUtf8(folder / "使用中.dat").c_str(), GENERIC_READ, 0,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto inUse = platform::ReadWholeFile(folder / "使用中.dat");
    EXPECT_FALSE(inUse.has_value());
    // Closed as soon as the read has been tried: while the handle is open, the file cannot be
    // deleted, and neither can the temporary folder around it.
    CloseHandle(held);
    EXPECT_TRUE(IsError(inUse, platform::Action::Open, folder / "使用中.dat", platform::ErrorCode::InUse));
    EXPECT_EQ(inUse.error().systemCode, ERROR_SHARING_VIOLATION);
}

TEST(FilesWin32, ExecutablePathIsThisProgram)
{
    const std::string path = platform::ExecutablePath();
    EXPECT_TRUE(platform::FileExists(path)) << path;
    // This is the file name of the test program as built, so renaming that program means changing
    // it here too.
    EXPECT_NE(path.find("platform_win32_tests.exe"), std::string::npos) << path;
}

// --- The single-copy lock -----------------------------------------------------------------

// Windows finds a file under any case of its name: a folder named in other capitals is the
// same folder, and its slots the same slots.
TEST(InstanceLockWin32, AFolderNamedInOtherCapitalsIsTheSameFolder)
{
    TempFolder temp;
    ASSERT_TRUE(platform::CreateFolders(temp / "QP"));
    // The whole path changes case, not just "QP". In the C locale only ASCII letters change, so
    // the bytes of other UTF-8 characters stay intact. The cast to unsigned char is needed because
    // toupper and tolower are undefined for negative values.
    std::string upper = temp / "QP";
    std::string lower = upper;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    // This lock has to stay alive through the checks below, as it is what the others run into.
    // They are in the same process, so the lock must also shut out a second InstanceLock there,
    // not only another program.
    platform::InstanceLock first(upper);
    ASSERT_EQ(first.Take(), platform::InstanceLock::State::Held);
    platform::InstanceLock second(lower);
    EXPECT_EQ(second.Take(), platform::InstanceLock::State::TakenByAnother);
    // Leaves the folder and comes back under its lower-case name, so comparing the paths as text,
    // even without regard to case, would not be enough.
    platform::InstanceLock roundabout(temp / "QP/../qp");
    EXPECT_EQ(roundabout.Take(), platform::InstanceLock::State::TakenByAnother);

    ASSERT_TRUE(platform::CreateFolders(temp / "QP2"));
    // Another folder whose name begins like the first. Its lock is free, so there is one lock per
    // folder and not one for the whole machine.
    platform::InstanceLock elsewhere(temp / "QP2");
    EXPECT_EQ(elsewhere.Take(), platform::InstanceLock::State::Held);
}

// --- The settings file in code page 932 -------------------------------------------------------

TEST(SettingsFileWin32, IsReadAndWrittenInCodePage932UnderAJapaneseFolder)
{
    TempFolder folder;
    ASSERT_TRUE(platform::CreateFolders(folder / "クイル 表"));
    const std::string path = folder / "クイル 表/QUILPIK.INI";
    // In code page 932 each of these characters has the backslash, 0x5C, as its second byte, as
    // the bytes expected below show. Code that treats the value byte by byte as a path or an
    // escape would damage it.
    const auto name = platform::Cp932FromUtf8("表ソ能");
    ASSERT_TRUE(name.has_value());
    ASSERT_TRUE(Succeeded(platform::WriteProfileValue(path, "P1", "Name", *name)));
    EXPECT_EQ(ReadFile(path), "[P1]\r\nName=\x95\x5C\x83\x5C\x94\x5C\r\n");
    // Section and key are asked for in other capitals than they were written in. The outer value()
    // unwraps the read itself; the optional inside tells whether the key was there.
    const auto read = platform::ReadProfileValue(path, "p1", "NAME").value();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(platform::Utf8FromCp932(*read), "表ソ能");
}

// --- Locale ---------------------------------------------------------------------------------

TEST(LocaleWin32, ReadsWindowsTimePictures)
{
    using platform::ShortTimeFormat;
    using platform::ShortTimeFormatFromWindows;
    // The fields in order: twelve-hour clock, leading zero on the hour, the two day-half names,
    // and whether the name comes before the time. "HH" gives no twelve-hour clock but a leading
    // zero, and the names passed in are dropped because the picture has no "t".
    EXPECT_EQ(ShortTimeFormatFromWindows("HH:mm", "AM", "PM"), (ShortTimeFormat{false, true, "", "", false}));
    EXPECT_EQ(ShortTimeFormatFromWindows("H:mm", "午前", "午後"), (ShortTimeFormat{false, false, "", "", false}));
    EXPECT_EQ(ShortTimeFormatFromWindows("h:mm tt", "AM", "PM"), (ShortTimeFormat{true, false, "AM", "PM", false}));
    EXPECT_EQ(ShortTimeFormatFromWindows("tt hh:mm", "午前", "午後"),
              (ShortTimeFormat{true, true, "午前", "午後", true}));
    // A single "t" counts as the marker too, and where the system gives no names, "AM" and "PM"
    // take their place.
    EXPECT_EQ(ShortTimeFormatFromWindows("t h:mm", "", ""), (ShortTimeFormat{true, false, "AM", "PM", true}));
    // Quoted text is no element: the "h" and "t" in it count for nothing.
    EXPECT_EQ(ShortTimeFormatFromWindows("'the time' H.mm", "AM", "PM"),
              (ShortTimeFormat{false, false, "", "", false}));
    // A picture without an hour, like the empty one below, gives the default format, which is the
    // same as that of "HH:mm".
    EXPECT_EQ(ShortTimeFormatFromWindows("mm", "AM", "PM"), ShortTimeFormat{});
    EXPECT_EQ(ShortTimeFormatFromWindows("", "AM", "PM"), ShortTimeFormat{});
}

// The user's own format, as the Control Panel sets it.
class UserTimeFormat {
public:
    // Changes the real settings of the account running the test, so an object should live no
    // longer than the check it serves.
    explicit UserTimeFormat(const wchar_t* shortTime, const wchar_t* am, const wchar_t* pm)
    {
        Save(LOCALE_SSHORTTIME, shortTime);
        Save(LOCALE_S1159, am);
        Save(LOCALE_S2359, pm);
    }
    ~UserTimeFormat()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            SetLocaleInfoW(LOCALE_USER_DEFAULT, it->first, it->second.c_str());
    }

private:
    void Save(LCTYPE type, const wchar_t* value)
    {
        // The old value is read and kept before the new one is set, so the destructor has
        // something to put back even if setting it fails.
        wchar_t old[128] = {};
        GetLocaleInfoW(LOCALE_USER_DEFAULT, type, old, 128);
        saved_.emplace_back(type, old);
        EXPECT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, type, value));
    }
    std::vector<std::pair<LCTYPE, std::wstring>> saved_;
};

TEST(LocaleWin32, FollowsTheUsersSettings)
{
    {
        // A block for each format, so that the user's own settings are back before the next format
        // is set.
        UserTimeFormat format(L"tt h:mm", L"午前", L"午後");
        EXPECT_EQ(platform::UserShortTimeFormat(),
                  (platform::ShortTimeFormat{true, false, "午前", "午後", true}));
    }
    {
        UserTimeFormat format(L"HH:mm", L"AM", L"PM");
        EXPECT_EQ(platform::UserShortTimeFormat(), (platform::ShortTimeFormat{}));
    }
}

}  // namespace
