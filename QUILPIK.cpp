#include <QApplication>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <iostream>
#include <string>

#include "core/CommandLine.h"
#include "core/DataPlace.h"
#include "core/Messages.h"
#include "core/Startup.h"
#include "core/SyncAlone.h"
#include "headless/ConsoleWindows.h"
#include "platform/Files.h"
#include "platform/InstanceLock.h"
#include "platform/Screen.h"
#include "platform/TopLevelWindows.h"
#include "ui/GameController.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgramIcon.h"
#include "ui/ProgramWindows.h"
#include "ui/SecondStart.h"

// In a Wayland session the windows are the compositor's own, sharp at any scale; X stays the
// choice where Qt's Wayland support is not installed. Qt for Windows, which Wine hands the
// session's variables to, has Windows alone.
static bool WaylandIsTheChoice()
{
#if QT_CONFIG(xcb)
    return qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
#else
    return false;
#endif
}

// As a launcher's wrapper ("--wrap -- COMMAND [ARGS...]") the game's prefix is the launcher's:
// Steam names its compatdata folder, whose pfx is the prefix; other launchers set WINEPREFIX.
static void TakeTheLaunchersPrefix()
{
    const QByteArray compatData = qgetenv("STEAM_COMPAT_DATA_PATH");
    if (!compatData.isEmpty())
        qputenv("WINEPREFIX", compatData + "/pfx");
}

// Steam's game mode (the gamescope compositor, as on the Steam Deck), where the program starts
// as the game's wrapper and its window is the only thing on the screen.
static bool InSteamGameMode()
{
    return qgetenv("SteamDeck") == "1" || qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':').contains(u"gamescope");
}

// There Qt draws the windows at the scale at which the main window fills the screen, as far as
// its width allows: sharp, where the compositor would stretch a small window's picture. Qt's
// own scaling by the screen's DPI is off then, so that this is the whole scale. A scale that
// the user set stays. True when the scale is set, for the time Qt starts.
static bool ScaleToTheScreen()
{
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR") || qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        return false;
    const std::optional<platform::ScreenSize> screen = platform::PrimaryScreenSize();
    if (!screen)
        return false;
    // The menu bar's height is known only once Qt runs; it takes less than this.
    constexpr int MenuBarAllowance = 24;
    const double scale =
        std::min(double(screen->width) / MainWindow::ClientSize.width(),
                 double(screen->height) / (MainWindow::ClientSize.height() + MenuBarAllowance));
    qputenv("QT_SCALE_FACTOR", QByteArray::number(std::floor(scale * 1000) / 1000, 'f', 3));
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    return true;
}

// How long the slot that the game's save came back into shows in game mode before the end.
constexpr int SlotShownAtTheEndMs = 2000;

int main(int argc, char* argv[])
{
    // The switches are answered before anything of Qt starts, so that they work without a
    // display; Qt sees none of them (a launcher's command is the game's, every word of it).
    const CommandLine line = ReadCommandLine(argc, argv);
    switch (line.request) {
    case CommandLine::Request::Help:
        std::cout << messages::Help(line.program);
        return 0;
    case CommandLine::Request::Version:
        std::cout << messages::VersionLine(QUILPIK_VERSION);
        return 0;
    case CommandLine::Request::Unknown:
        std::cerr << messages::UnknownArgument(line.program, line.unknown);
        return 2;
    case CommandLine::Request::Where: {
        const GamePlace place = WhereTheGameIs(DataPlaceFor(platform::ExecutablePath()).settingsFile);
        (place.installed ? std::cout : std::cerr) << place.text << '\n';
        return place.installed ? 0 : 1;
    }
    case CommandLine::Request::Sync: {
        ConsoleWindows console(std::cerr);
        return SyncAlone(platform::ExecutablePath(), console, console, std::cout);
    }
    case CommandLine::Request::Wrap:
        TakeTheLaunchersPrefix();
        break;
    case CommandLine::Request::Window:
        break;
    }
    const bool wrapping = line.request == CommandLine::Request::Wrap;
    int qtArgc = 1;

    // The game, started from here, inherits none of these choices.
    const bool gameMode = wrapping && InSteamGameMode();
    const bool scaled = gameMode && ScaleToTheScreen();
    const bool chooseWayland = WaylandIsTheChoice();
    if (chooseWayland)
        qputenv("QT_QPA_PLATFORM", "wayland;xcb");
    QApplication app(qtArgc, argv);
    if (chooseWayland)
        qunsetenv("QT_QPA_PLATFORM");
    if (scaled) {
        qunsetenv("QT_SCALE_FACTOR");
        qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
    }
    // Qt's drawing hands its larger fills (a header's lines among them) to the shared thread
    // pool, whose first such fill starts up to a thread per processor: for windows this small
    // the start costs more than the fill. One thread is enough.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
#if QT_CONFIG(xcb)
    // The game's window (under Wine, always on X) and a running copy's are looked for through
    // Qt's connection when Qt draws on X; otherwise through one of the lookups' own to
    // $DISPLAY, and without one no game window can be seen.
    if (auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>())
        platform::UseDisplayConnection(x11->connection());
#endif
    // The desktop's name for the program, that of its menu entry: the X windows' class
    // (WM_CLASS) and the Wayland app id, by which a dock ties the windows to the entry.
    QApplication::setApplicationName(QStringLiteral(QUILPIK_APP_ID));
    QGuiApplication::setDesktopFileName(QStringLiteral(QUILPIK_APP_ID));
    QApplication::setApplicationVersion(QUILPIK_VERSION);
    QApplication::setWindowIcon(ProgramIcon());
    MessageBoxes::SetWindowFont();

    const std::string executablePath = platform::ExecutablePath();
    const DataPlace data = DataPlaceFor(executablePath);
    // Held in the folder of the slots, where a copy of the program works; taken, and that
    // folder made, only once the game is known to be installed and not running.
    platform::InstanceLock lock(data.folder);
    // Only the main window is made at start; the others when first used.
    ProgramWindows program;
    if (wrapping && line.command.empty()) {
        program.ui.ShowError(messages::WrapWithoutCommand);
        return 1;
    }
    // For a launcher the game has not started: its wrapper fails. A game that is not found
    // fails the start; a second copy that brought the first one's window back has done its job.
    const EntryCheck entry = CheckEntry(program.ui, lock, {data.settingsFile, wrapping});
    if (entry != EntryCheck::Passed)
        return wrapping || entry == EntryCheck::GameNotInstalled ? 1 : 0;

    ProgramWindows::OverKeeper& windows = program.Open();
    windows.keeper.SetLaunchCommand(line.command);
    MainWindow& mainWindow = windows.mainWindow;
    // From here on a second start brings this window back.
    const SecondStartListener secondStarts(lock.CallAddress(), mainWindow);
    // The game gone since the entry checks, or its folder one of the program's: a box said so.
    if (!mainWindow.Start(executablePath))
        return 1;
    if (gameMode)
        mainWindow.ShowTheSlotBeforeTheEnd(SlotShownAtTheEndMs);

    GameController controller(mainWindow);
    mainWindow.show();
    return app.exec();
}
