#include <QApplication>

#include <cstring>
#include <iostream>

#include "core/DataPlace.h"
#include "core/Startup.h"
#include "platform/Files.h"
#include "platform/InstanceLock.h"
#include "platform/TopLevelWindows.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgramIcon.h"
#include "ui/ProgramWindows.h"

int main(int argc, char* argv[])
{
    // "--where" answers before anything of Qt starts, so that it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--where") == 0) {
        const GamePlace place = WhereTheGameIs();
        (place.installed ? std::cout : std::cerr) << place.text << '\n';
        return place.installed ? 0 : 1;
    }

    // The game's window and the program's other copy are found through X11, so in a
    // Wayland session the program runs on XWayland unless told otherwise.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
#if QT_CONFIG(xcb)
    // The checks for the game's window and for a running copy ask the X server through Qt's
    // connection rather than opening a second one.
    if (auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>())
        platform::UseDisplayConnection(x11->connection());
#endif
    QApplication::setApplicationVersion(QUILPIK_VERSION);
    QApplication::setWindowIcon(ProgramIcon());
    MessageBoxes::SetWindowFont();

    const std::string executablePath = platform::ExecutablePath();
    // Held in the folder of the slots, where a copy of the program works.
    platform::InstanceLock lock(DataPlaceFor(executablePath).folder);
    // Only the main window is made at start; the others when first used.
    ProgramWindows program;
    if (!EntryChecksPass(program.ui, lock))
        return 0;

    MainWindow& mainWindow = program.Open().mainWindow;
    if (!mainWindow.Start(executablePath))
        return 0;

    mainWindow.show();
    return app.exec();
}
