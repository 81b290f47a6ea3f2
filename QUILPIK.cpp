#include <QApplication>

#include <cstring>
#include <iostream>

#include "core/DataPlace.h"
#include "core/SlotKeeper.h"
#include "core/Startup.h"
#include "platform/Files.h"
#include "platform/InstanceLock.h"
#include "platform/TopLevelWindows.h"
#include "ui/MessageBoxes.h"
#include "ui/OnFirstUse.h"
#include "ui/ProgramIcon.h"
#include "ui/QtUserInterface.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/Unit6.h"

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

    // Only the main window is made at start; the others when first used.
    OnFirstUse<TForm6> Form6;
    QtUserInterface ui(Form6);
    const std::string executablePath = platform::ExecutablePath();
    // Held in the folder of the slots, where a copy of the program works.
    platform::InstanceLock lock(DataPlaceFor(executablePath).folder);
    if (!EntryChecksPass(ui, lock))
        return 0;

    SlotKeeper keeper(ui);
    OnFirstUse<TForm3> Form3;
    OnFirstUse<TForm2> Form2(keeper, Form3);
    OnFirstUse<TForm4> Form4(keeper);
    OnFirstUse<TForm5> Form5;
    TForm1 Form1(keeper, ui, Form2, Form4, Form5);
    if (!Form1.FormCreate(executablePath))
        return 0;

    Form1.show();
    return app.exec();
}
