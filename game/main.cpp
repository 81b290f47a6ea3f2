#include <QApplication>

#include "StandInGame.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    StandInGame game(qEnvironmentVariable("VARDO_QUIL_LOG"));
    game.show();
    game.RunScript(qgetenv("VARDO_QUIL_SCRIPT"));
    return app.exec();
}
