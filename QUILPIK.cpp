#include <QApplication>

#include "core/SlotKeeper.h"
#include "core/Startup.h"
#include "platform/Files.h"
#include "ui/MessageBoxes.h"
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
    // The game's window and the program's other copy are found through X11, so in a
    // Wayland session the program runs on XWayland unless told otherwise.
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");

    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QUILPIK_VERSION);
    QApplication::setWindowIcon(ProgramIcon());
    MessageBoxes::SetWindowFont();

    QtUserInterface ui;
    if (!EntryChecksPass(ui))
        return 0;

    SlotKeeper keeper(ui);
    TForm1 Form1(keeper, ui, platform::ExecutablePath());
    if (!Form1.Created())
        return 0;
    const std::string& appDir = keeper.Where().AppDir;
    TForm2 Form2(appDir);
    TForm3 Form3;
    TForm4 Form4(appDir);
    TForm5 Form5;
    TForm6 Form6;
    Form2.SetNewFolderDialog(Form3);
    Form1.SetDialogs(Form2, Form4, Form5);
    ui.SetProgressWindow(Form6);

    Form1.show();
    return app.exec();
}
