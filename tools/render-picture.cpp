#include <QSaveFile>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QSvgRenderer>

#include <climits>
#include <cstdlib>
#include <iostream>

#include "IconFile.h"

namespace {

// Windows' standard 16 colours, in which the program's pictures are drawn at every size.
constexpr QRgb kClassicColours[] = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

QRgb NearestClassicColour(QRgb colour)
{
    QRgb nearest = kClassicColours[0];
    int nearestDistance = INT_MAX;
    for (const QRgb candidate : kClassicColours) {
        const int red = qRed(colour) - qRed(candidate);
        const int green = qGreen(colour) - qGreen(candidate);
        const int blue = qBlue(colour) - qBlue(candidate);
        const int distance = red * red + green * green + blue * blue;
        if (distance < nearestDistance) {
            nearest = candidate;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// The drawing at that size, each pixel in the nearest of the 16 colours, or clear where the
// drawing covers less than half of it: sharp edges at any size, as the classic pictures had.
QImage Picture(QSvgRenderer& drawing, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawing.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = image.pixel(x, y);
            image.setPixel(x, y, qAlpha(pixel) < 128 ? qRgba(0, 0, 0, 0) : NearestClassicColour(pixel));
        }
    }
    return image;
}

int Usage()
{
    std::cerr << "usage: render-picture DRAWING.svg PICTURE.png SIZE\n"
                 "       render-picture DRAWING.svg ICON.ico SIZE...\n";
    return 2;
}

}  // namespace

// Draws one of the program's pictures from its SVG file, with Qt's SVG renderer: a PNG of one
// size, or a Windows icon file with an image of each size.
int main(int argc, char* argv[])
{
    if (argc < 4)
        return Usage();
    QSvgRenderer drawing(QString::fromLocal8Bit(argv[1]));
    if (!drawing.isValid()) {
        std::cerr << "render-picture: " << argv[1] << " is no SVG drawing\n";
        return 1;
    }
    QList<QImage> images;
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > 1024)
            return Usage();
        images.append(Picture(drawing, size));
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    if (output.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive)) {
        for (const QImage& image : images) {
            if (image.width() > 256)
                return Usage();
        }
        QSaveFile file(output);
        if (!file.open(QIODevice::WriteOnly) || file.write(IconFile(images)) < 0 || !file.commit()) {
            std::cerr << "render-picture: " << file.errorString().toStdString() << '\n';
            return 1;
        }
        return 0;
    }
    if (images.size() != 1)
        return Usage();
    if (!images.front().save(output, "PNG")) {
        std::cerr << "render-picture: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
