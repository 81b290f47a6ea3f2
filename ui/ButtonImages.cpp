#include "ui/ButtonImages.h"

#include <cmath>
#include <functional>

#include <QBitmap>
#include <QImage>
#include <QPixmap>

namespace ButtonImages {

namespace {

// The colours of the 16-colour palette that the pictures use.
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Olive = 0xFF808000;
constexpr QRgb Maroon = 0xFF800000;
constexpr QRgb Teal = 0xFF008080;
constexpr QRgb Grey = 0xFF808080;
constexpr QRgb Silver = 0xFFC0C0C0;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Yellow = 0xFFFFFF00;
constexpr QRgb White = 0xFFFFFFFF;

// Teal is no colour of either picture, so it marks the background.
constexpr QRgb Background = Teal;

using PixelColour = std::function<QRgb(int x, int y)>;

// Paints every pixel, then makes the colour of the bottom-left pixel transparent, as the
// button pictures of the classic toolkit did.
QPixmap Picture(int size, const PixelColour& colour)
{
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, colour(x, y));
    QPixmap picture = QPixmap::fromImage(image);
    picture.setMask(QBitmap::fromImage(image.createMaskFromColor(image.pixel(0, size - 1), Qt::MaskInColor)));
    return picture;
}

QIcon Pair(const QPixmap& normal, const QPixmap& greyed)
{
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(greyed, QIcon::Disabled);
    return icon;
}

// The jewel: a disc of radius 5.5 inside a ring out to 7.5, lit from the top left.
QRgb JewelPixel(int x, int y, bool greyed)
{
    const double dx = x - 7.5;
    const double dy = y - 7.5;
    const double distance = std::hypot(dx, dy);
    if (distance > 7.6)
        return Background;
    const bool shadowSide = dx + dy > 0;
    if (distance > 5.6)
        return distance > 6.8 ? (shadowSide ? Black : Grey) : (shadowSide ? Grey : Silver);
    if (std::hypot(dx + 2.5, dy + 2.5) < 1.6)
        return White;
    if (greyed)
        return shadowSide && distance > 3.5 ? Grey : Silver;
    return shadowSide && distance > 3.5 ? Olive : Yellow;
}

// The cross: two bars three pixels wide along the diagonals, with a shadow below right.
bool OnCross(int x, int y)
{
    if (x < 2 || x > 15 || y < 2 || y > 15)
        return false;
    return std::abs(x - y) <= 1 || std::abs(x + y - 17) <= 1;
}

QRgb CrossPixel(int x, int y, bool greyed)
{
    if (OnCross(x, y))
        return greyed ? Grey : Red;
    if (OnCross(x - 1, y - 1))
        return greyed ? White : Maroon;
    return Background;
}

}  // namespace

QIcon Jewel()
{
    return Pair(Picture(16, [](int x, int y) { return JewelPixel(x, y, false); }),
                Picture(16, [](int x, int y) { return JewelPixel(x, y, true); }));
}

QIcon Cross()
{
    return Pair(Picture(18, [](int x, int y) { return CrossPixel(x, y, false); }),
                Picture(18, [](int x, int y) { return CrossPixel(x, y, true); }));
}

}  // namespace ButtonImages
