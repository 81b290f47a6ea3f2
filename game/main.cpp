#include <QApplication>

#include "StandInGame.h"

int main(int argc, char* argv[])
{
#if QT_CONFIG(xcb)
    // The game runs under Wine, which draws on X (XWayland in a Wayland session); so does
    // its stand-in, unless told otherwise.
    if (qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
#endif
    QApplication app(argc, argv);
    StandInGame game(qEnvironmentVariable("VARDO_QUIL_LOG"));
    game.show();
    game.RunScript(qgetenv("VARDO_QUIL_SCRIPT"));
    return app.exec();
}
