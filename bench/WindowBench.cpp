// Start-up time, peak memory at start-up, the opening of the history window and the CPU used
// while the game runs, with the program as a real process on an X server (a virtual one: no
// window manager in between).
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <map>
#include <optional>
#include <thread>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "bench/Measure.h"
#include "core/SlotKeeper.h"
#include "core/Startup.h"
#include "headless/QuietWindows.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;
using bench::Clock;
using namespace std::chrono_literals;

namespace {

struct Shown {
    pid_t pid = -1;
    xcb_window_t window = 0;
    double seconds = 0;  // from the start of the process to the window drawn
    double peakMb = 0;   // peak resident memory of the start-up, drawing included
};

// The keys the windows are opened with, as X names them.
constexpr xcb_keysym_t KeyA = 'a';
constexpr xcb_keysym_t KeyH = 'h';
constexpr xcb_keysym_t KeyShift = 0xffe1;    // Shift_L
constexpr xcb_keysym_t KeyControl = 0xffe3;  // Control_L
constexpr xcb_keysym_t KeyAlt = 0xffe9;      // Alt_L

// How long a window stays unchanged before its first drawing counts as finished.
constexpr auto Settled = 200ms;

class Screen {
public:
    Screen()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            bench::Fail("cannot open the X display");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        // Every top-level window's creation and mapping is reported to us.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        free(xcb_damage_query_version_reply(connection_, xcb_damage_query_version(connection_, 1, 1), nullptr));
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present)
            bench::Fail("the X server has no DAMAGE extension");
        damageNotify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        netWmName_ = Atom("_NET_WM_NAME");
    }
    ~Screen() { xcb_disconnect(connection_); }

    // Starts the program and returns once its window with that title is mapped and drawn:
    // the time is that of the last change to the window before it stays unchanged for a
    // while. The mapping itself may be reported as a change too, before the program has
    // drawn anything, when the window is watched early enough to see it.
    Shown Show(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& variables,
               const std::string& title)
    {
        Shown shown;
        const auto start = Clock::now();
        shown.pid = bench::Start(argv, variables);
        shown.seconds = Drawn(title, start, &shown.window);
        // The high-water mark of the start-up is read once the program has had time to go idle.
        std::this_thread::sleep_for(300ms);
        shown.peakMb = PeakResidentMb(shown.pid);
        return shown;
    }

    // Waits until a window with that title is mapped and drawn, and returns the seconds from
    // start to the last change to it before it stays unchanged for a while.
    double Drawn(const std::string& title, Clock::time_point start, xcb_window_t* window = nullptr)
    {
        const auto deadline = start + 30s;
        xcb_window_t shown = 0;
        std::optional<Clock::time_point> lastChange;
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const uint8_t type = event->response_type & 0x7f;
                if (type == XCB_CREATE_NOTIFY) {
                    // Watched from its creation, so that the first drawing is not missed.
                    const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                    xcb_damage_create(connection_, xcb_generate_id(connection_), created->window,
                                      XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                } else if (type == XCB_MAP_NOTIFY) {
                    const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
                    if (Title(mapped->window) == title)
                        shown = mapped->window;
                } else if (type == damageNotify_) {
                    const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                    // Taken back, so that the next change is reported as well.
                    xcb_damage_subtract(connection_, damaged->damage, XCB_NONE, XCB_NONE);
                    if (shown != 0 && damaged->drawable == shown)
                        lastChange = Clock::now();
                }
                free(event);
            }
            xcb_flush(connection_);
            const auto now = Clock::now();
            if (lastChange && now - *lastChange > Settled) {
                if (window)
                    *window = shown;
                return bench::Seconds(*lastChange - start);
            }
            if (now > deadline)
                bench::Fail("the window \"" + title + "\" did not show");
            pollfd readable{xcb_get_file_descriptor(connection_), POLLIN, 0};
            poll(&readable, 1, 10);
        }
    }

    // Gives the window the keyboard, as a window manager would on a click, and lets the
    // program take it in.
    void Focus(xcb_window_t window)
    {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        std::this_thread::sleep_for(300ms);
    }

    // Presses a key with modifiers held (keysyms, looked up in the server's keyboard map),
    // and returns the moment of the press.
    Clock::time_point Key(xcb_keysym_t keysym, std::initializer_list<xcb_keysym_t> modifiers = {})
    {
        for (const xcb_keysym_t modifier : modifiers)
            Fake(XCB_KEY_PRESS, KeyCode(modifier));
        const auto pressed = Clock::now();
        Fake(XCB_KEY_PRESS, KeyCode(keysym));
        Fake(XCB_KEY_RELEASE, KeyCode(keysym));
        for (const xcb_keysym_t modifier : modifiers)
            Fake(XCB_KEY_RELEASE, KeyCode(modifier));
        xcb_flush(connection_);
        return pressed;
    }

    // Presses and releases the left button at a point of the window.
    void Click(xcb_window_t window, int x, int y)
    {
        auto* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        if (!geometry)
            bench::Fail("the window went away");
        const int16_t rootX = static_cast<int16_t>(geometry->x + x);
        const int16_t rootY = static_cast<int16_t>(geometry->y + (y < 0 ? geometry->height + y : y));
        free(geometry);
        xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, rootX, rootY, 0);
        xcb_test_fake_input(connection_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

private:
    void Fake(uint8_t type, xcb_keycode_t code)
    {
        xcb_test_fake_input(connection_, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }

    xcb_keycode_t KeyCode(xcb_keysym_t keysym)
    {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto* map = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
        if (!map)
            bench::Fail("cannot read the keyboard map");
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(map);
        const int perCode = map->keysyms_per_keycode;
        xcb_keycode_t found = 0;
        for (int code = 0; code < count && found == 0; ++code)
            for (int column = 0; column < perCode; ++column)
                if (keysyms[code * perCode + column] == keysym)
                    found = static_cast<xcb_keycode_t>(setup->min_keycode + code);
        free(map);
        if (found == 0)
            bench::Fail("no key for keysym " + std::to_string(keysym));
        return found;
    }

    xcb_atom_t Atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        free(reply);
        return atom;
    }

    std::string Title(xcb_window_t window)
    {
        auto* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, netWmName_, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr);
        std::string title;
        if (reply)
            title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        free(reply);
        return title;
    }

    static double PeakResidentMb(pid_t pid)
    {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.starts_with("VmHWM:"))
                return std::strtod(line.c_str() + 6, nullptr) / 1024;
        bench::Fail("no VmHWM for process " + std::to_string(pid));
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    uint8_t damageNotify_ = 0;
    xcb_atom_t netWmName_ = XCB_NONE;
};

void Stop(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    // Gives the X server time to take the windows of the ended process away.
    std::this_thread::sleep_for(300ms);
}

// User and system time of a running process, all its threads.
double CpuSeconds(pid_t pid)
{
    clockid_t clock;
    timespec time;
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &time) != 0)
        bench::Fail("cannot read the CPU time of process " + std::to_string(pid));
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

bool LogHas(const std::string& path, const std::string& prefix)
{
    std::ifstream log(path);
    std::string line;
    while (std::getline(log, line))
        if (line.starts_with(prefix))
            return true;
    return false;
}

void WaitForLog(const std::string& path, const std::string& prefix, std::chrono::seconds time)
{
    const auto deadline = Clock::now() + time;
    while (!LogHas(path, prefix)) {
        if (Clock::now() > deadline)
            bench::Fail("the game did not log \"" + prefix + "\"");
        std::this_thread::sleep_for(2ms);
    }
}

// The program's own folder with eight occupied slots and their names and comments.
std::string InstallProgram(const std::string& work, const std::string& program, const std::string& folder)
{
    const std::string app = work + "/" + folder + "/";
    fs::remove_all(app);
    fs::create_directories(app);
    fs::copy_file(program, app + "QUILPIK");
    bench::FillSlots(app, 64 << 10);
    return app + "QUILPIK";
}

// The program's folder with slot 1's history full: 20 versions of 64 KB, each pasted over
// the one before, through the core as the windows drive it.
std::string InstallProgramWithHistory(const std::string& work, const std::string& program)
{
    const std::string exe = InstallProgram(work, program, "history-app");
    const std::string app = platform::WithSlash(platform::FolderOf(exe));
    QuietWindows windows;
    SlotKeeper keeper(windows, windows);
    if (keeper.Start(exe) != SlotKeeper::Started::Yes)
        bench::Fail("the game is not installed in WINEPREFIX");
    for (unsigned version = 0; version < 20; ++version) {
        bench::WriteBytes(SlotFileIn(app, 2), 64 << 10, 100 + version);
        keeper.Commands().Copy(2);
        keeper.Commands().Paste(1);
    }
    if (keeper.History().Versions(1).size() != 20)
        bench::Fail("slot 1's history does not hold 20 versions");
    keeper.Stop();
    return exe;
}

// Ends the program as a logout does and waits for its end: its peak resident memory over
// the whole run, the store of the settings file at its end included.
double EndAndTakePeakMb(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage = {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status))
        bench::Fail("the program did not end by itself on SIGTERM");
    std::this_thread::sleep_for(300ms);
    return static_cast<double>(usage.ru_maxrss) / 1024;  // in kB on Linux
}

// The Windows build under Wine: QUILPIK.EXE against the minimal table built the same way,
// both in the program's folder, with eight occupied slots. Wine's server runs already, so
// that each launch pays for its own process alone.
int MeasureUnderWine(const std::string& app, int runs)
{
    bench::FillSlots(app, 64 << 10);
    const std::vector<std::string> program = {"wine", app + "QUILPIK.EXE"};
    const std::vector<std::string> minimal = {"wine", app + "bench_minimal_table.exe"};
    Screen screen;
    // The first launches fill Wine's caches (fonts, DLLs); they are not counted.
    Stop(screen.Show(program, {}, MainWindowTitle).pid);
    Stop(screen.Show(minimal, {}, "minimal table").pid);
    const int launches = 4 * runs;
    std::vector<double> startUp, startUpFloor, peak, peakFloor;
    for (int launch = 0; launch < launches; ++launch) {
        const Shown shown = screen.Show(program, {}, MainWindowTitle);
        Stop(shown.pid);
        const Shown floor = screen.Show(minimal, {}, "minimal table");
        Stop(floor.pid);
        startUp.push_back(shown.seconds);
        peak.push_back(shown.peakMb);
        startUpFloor.push_back(floor.seconds);
        peakFloor.push_back(floor.peakMb);
        std::cerr << "start-up under Wine, launch " << launch + 1 << ": " << shown.seconds * 1000 << " ms, floor "
                  << floor.seconds * 1000 << " ms\n";
    }
    bench::Report("Windows build under Wine: start-up to the main window drawn", bench::Median(startUp),
                  bench::Median(startUpFloor), "s", bench::Target::Ratio(1.15));
    bench::Report("Windows build under Wine: peak memory at start-up", bench::Median(peak), bench::Median(peakFloor),
                  "MB", bench::Target::Ratio(1.2));
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && std::string(argv[1]) == "--wine")
        return MeasureUnderWine(fs::absolute(argv[2]).string() + "/", std::atoi(argv[3]));
    if (argc != 5) {
        std::cerr << "usage: bench_window WORK_FOLDER QUILPIK MINIMAL_TABLE RUNS (with WINEPREFIX and DISPLAY set)\n"
                     "       bench_window --wine PROGRAM_FOLDER RUNS (QUILPIK.EXE and bench_minimal_table.exe in it,\n"
                     "                    with WINEPREFIX and DISPLAY set and Wine's server running)\n";
        return 2;
    }
    const std::string work = fs::absolute(argv[1]).string();
    const std::string program = InstallProgram(work, argv[2], "window-app");
    const std::string minimal = fs::absolute(argv[3]).string();
    const int runs = std::atoi(argv[4]);
    const std::vector<std::pair<std::string, std::string>> xcb = {{"QT_QPA_PLATFORM", "xcb"}};

    Screen screen;
    // A start-up lasts less than a tenth of a second, so a launch that something else on the
    // machine slowed weighs heavily in a median of five; four times as many launches of each,
    // taken in turn, steady the figure. Each launch is logged.
    // Also with a game controller attached from the start: one plugged in as the program
    // starts reading the controllers.
    const int launches = 4 * runs;
    std::vector<std::pair<std::string, std::string>> withPad = xcb;
    withPad.emplace_back("LD_PRELOAD", VIRTUAL_PAD_PRELOAD);
    std::vector<double> startUp, startUpFloor, peak, peakFloor, padStartUp, padPeak;
    for (int launch = 0; launch < launches; ++launch) {
        const Shown shown = screen.Show({program}, xcb, MainWindowTitle);
        Stop(shown.pid);
        const Shown padded = screen.Show({program}, withPad, MainWindowTitle);
        Stop(padded.pid);
        const Shown floor = screen.Show({minimal}, xcb, "minimal table");
        Stop(floor.pid);
        startUp.push_back(shown.seconds);
        peak.push_back(shown.peakMb);
        padStartUp.push_back(padded.seconds);
        padPeak.push_back(padded.peakMb);
        startUpFloor.push_back(floor.seconds);
        peakFloor.push_back(floor.peakMb);
        std::cerr << "start-up, launch " << launch + 1 << ": " << shown.seconds * 1000 << " ms, with a controller "
                  << padded.seconds * 1000 << " ms, floor " << floor.seconds * 1000 << " ms\n";
    }
    bench::Report("start-up to the main window drawn", bench::Median(startUp), bench::Median(startUpFloor), "s",
                  bench::Target::Ratio(1.15));
    bench::Report("peak memory at start-up", bench::Median(peak), bench::Median(peakFloor), "MB",
                  bench::Target::Ratio(1.2));
    bench::Report("start-up with a game controller attached", bench::Median(padStartUp),
                  bench::Median(startUpFloor), "s", bench::Target::Ratio(1.15));
    bench::Report("peak memory at start-up with a game controller attached", bench::Median(padPeak),
                  bench::Median(peakFloor), "MB", bench::Target::Ratio(1.2));

    // The largest settings file that is read, of nothing but line feeds: no line of it is an
    // entry, and the program goes through each of them once at start and once at its end.
    const std::string blankLines = InstallProgram(work, argv[2], "blank-lines-app");
    constexpr std::size_t blankSize = 64 << 20;
    std::vector<double> blankStart, blankPeak;
    for (int run = 0; run < runs; ++run) {
        // Written anew each time: the names and comments stored at the end make it larger.
        std::ofstream(platform::WithSlash(platform::FolderOf(blankLines)) + "QUILPIK.INI", std::ios::binary)
            << std::string(blankSize, '\n');
        const Shown shown = screen.Show({blankLines}, xcb, MainWindowTitle);
        blankStart.push_back(shown.seconds);
        blankPeak.push_back(EndAndTakePeakMb(shown.pid));
        std::cerr << "64 MB of line feeds, run " << run + 1 << ": " << shown.seconds * 1000 << " ms, "
                  << blankPeak.back() << " MB\n";
    }
    bench::Report("start-up with a 64 MB settings file of line feeds", bench::Median(blankStart),
                  bench::Median(startUp), "s", bench::Target::Below(2));
    bench::Report("peak memory with it, to its end, against the file's size", bench::Median(blankPeak),
                  static_cast<double>(blankSize >> 20), "MB", bench::Target::Ratio(3));

    // The history window with 20 versions against the About box, each opened by its keys as
    // the first window of a fresh start (the About box from the open Help menu), and timed
    // from the key that opens it to the end of its first drawing. The input method reads the
    // keyboard's compose tables on the first key a process gets: for the About box that is
    // the key that opens the menu, and before the history's Ctrl+H a lone Shift, so that
    // neither figure includes it.
    const std::string withHistory = InstallProgramWithHistory(work, argv[2]);
    std::vector<double> history, about;
    // As for the start-up, four launches of each per run, in turn, steady a figure this short.
    for (int launch = 0; launch < 4 * runs; ++launch) {
        Shown shown = screen.Show({withHistory}, xcb, MainWindowTitle);
        screen.Focus(shown.window);
        screen.Key(KeyShift);
        std::this_thread::sleep_for(300ms);
        history.push_back(screen.Drawn("セーブファイル 1番の履歴", screen.Key(KeyH, {KeyControl})));
        Stop(shown.pid);
        shown = screen.Show({withHistory}, xcb, MainWindowTitle);
        screen.Focus(shown.window);
        screen.Key(KeyH, {KeyAlt});
        std::this_thread::sleep_for(300ms);
        about.push_back(screen.Drawn("バージョン情報", screen.Key(KeyA)));
        Stop(shown.pid);
        std::cerr << "history window, launch " << launch + 1 << ": " << history.back() * 1000 << " ms, About box "
                  << about.back() * 1000 << " ms\n";
    }
    bench::Report("history window with 20 versions opened, to its first drawing", bench::Median(history),
                  bench::Median(about), "s", bench::Target::Ratio(1.5));

    // The launch cycle with a game that waits 10 s; a process that only sleeps is watched
    // over the same span.
    const std::string log = work + "/game.log";
    std::vector<double> cpu, cpuFloor;
    for (int run = 0; run < runs; ++run) {
        fs::remove(log);
        const Shown shown = screen.Show(
            {program}, {{"QT_QPA_PLATFORM", "xcb"}, {"VARDO_QUIL_SCRIPT", "wait=10000;quit"}, {"VARDO_QUIL_LOG", log}},
            MainWindowTitle);
        const pid_t sleeper = bench::Start({"sleep", "60"});
        // Slot 1's number selects its row; the start button sits 25 px above the bottom edge.
        screen.Click(shown.window, 21, -265 + 94);
        std::this_thread::sleep_for(100ms);
        screen.Click(shown.window, 160, -25);
        WaitForLog(log, "start", 20s);
        const double programAtStart = CpuSeconds(shown.pid);
        const double sleeperAtStart = CpuSeconds(sleeper);
        WaitForLog(log, "quit", 30s);
        cpu.push_back(CpuSeconds(shown.pid) - programAtStart);
        cpuFloor.push_back(CpuSeconds(sleeper) - sleeperAtStart);
        // The game ends and its save goes back to the slot before the program is stopped.
        std::this_thread::sleep_for(1s);
        Stop(sleeper);
        Stop(shown.pid);
    }
    bench::Report("CPU while the game runs 10 s", bench::Median(cpu), bench::Median(cpuFloor), "s",
                  bench::Target::Below(0.05));
}
