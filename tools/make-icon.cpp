#include <QCoreApplication>
#include <QImageWriter>

#include <cstdlib>
#include <iostream>

#include "ui/ProgramIcon.h"

// Writes the program's icon: as a Windows icon file for the executable's resources
// (make-icon FILE.ico), or as a PNG of a given size for the desktop's icon theme
// (make-icon FILE.png SIZE).
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);  // finds the image format plugins
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: make-icon FILE.ico | make-icon FILE.png SIZE\n";
        return 2;
    }
    QImage image = ProgramIconImage();
    const char* format = "ico";
    if (argc == 3) {
        const int size = std::atoi(argv[2]);
        if (size <= 0) {
            std::cerr << "make-icon: the size must be a positive number\n";
            return 2;
        }
        // The icon is pixel art: whole multiples keep its pixels sharp.
        const bool whole = size % image.width() == 0;
        image = image.convertToFormat(QImage::Format_ARGB32)
                    .scaled(size, size, Qt::KeepAspectRatio,
                            whole ? Qt::FastTransformation : Qt::SmoothTransformation);
        format = "png";
    }
    QImageWriter writer(QString::fromLocal8Bit(argv[1]), format);
    if (!writer.write(image)) {
        std::cerr << "make-icon: " << writer.errorString().toStdString() << '\n';
        return 1;
    }
    return 0;
}
