#include <QCoreApplication>
#include <QImageWriter>

#include <iostream>

#include "ui/ProgramIcon.h"

// Writes the program's icon as a Windows icon file, for the executable's resources.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);  // finds the image format plugins
    if (argc != 2) {
        std::cerr << "usage: make-icon FILE.ico\n";
        return 2;
    }
    QImageWriter writer(QString::fromLocal8Bit(argv[1]), "ico");
    if (!writer.write(ProgramIconImage())) {
        std::cerr << "make-icon: " << writer.errorString().toStdString() << '\n';
        return 1;
    }
    return 0;
}
