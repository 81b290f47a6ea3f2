#include "ProgramIcon.h"

#include <QColor>
#include <QList>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kSize = 32;
constexpr double kCentre = kSize / 2.0;
constexpr double kStone = 15.6;  // radius
constexpr double kPitch = 3.9;   // how far the spiral's arm moves out in one turn
constexpr double kSpiralEnd = 8.6;
constexpr double kRaysFrom = 10.4;
constexpr double kRaysTo = 14.3;
constexpr int kRays = 8;

// Windows' standard 16 colours, in which the icons of its time were drawn, and the
// transparent pixel outside the stone (the icon file's mask).
const QList<QRgb> kPalette = {
    qRgb(0x00, 0x00, 0x00), qRgb(0x80, 0x00, 0x00), qRgb(0x00, 0x80, 0x00),
    qRgb(0x80, 0x80, 0x00), qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x80),
    qRgb(0x00, 0x80, 0x80), qRgb(0xC0, 0xC0, 0xC0), qRgb(0x80, 0x80, 0x80),
    qRgb(0xFF, 0x00, 0x00), qRgb(0x00, 0xFF, 0x00), qRgb(0xFF, 0xFF, 0x00),
    qRgb(0x00, 0x00, 0xFF), qRgb(0xFF, 0x00, 0xFF), qRgb(0x00, 0xFF, 0xFF),
    qRgb(0xFF, 0xFF, 0xFF), qRgba(0, 0, 0, 0),
};

// A fixed grain for the stone, the same on every run.
double Grain(int x, int y)
{
    unsigned n = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
    n = (n ^ (n >> 13)) * 1274126177u;
    return ((n ^ (n >> 16)) & 0xFF) / 255.0 - 0.5;
}

// How far a point at this radius and angle lies from the spiral's arm, in pixels.
double DistanceFromSpiral(double radius, double angle)
{
    double nearest = radius;
    for (double arm = kPitch * angle / (2 * std::numbers::pi); arm <= kSpiralEnd; arm += kPitch)
        nearest = std::min(nearest, std::abs(radius - arm));
    return nearest;
}

// Is the point on the spiral or on one of the rays around it?
bool IsGold(double px, double py)
{
    const double dx = px - kCentre;
    const double dy = py - kCentre;
    const double radius = std::hypot(dx, dy);
    double angle = std::atan2(dy, dx);
    if (angle < 0)
        angle += 2 * std::numbers::pi;
    const double turn = angle * kRays / (2 * std::numbers::pi) + 0.5;
    const double offRay = (turn - std::floor(turn) - 0.5) * radius * 2 * std::numbers::pi / kRays;
    // Rays taper towards their tips.
    const bool onRay = radius > kRaysFrom && radius < kRaysTo &&
                       std::abs(offRay) < 0.75 - (radius - kRaysFrom) * 0.08;
    const bool onSpiral = radius <= kSpiralEnd + 0.6 && DistanceFromSpiral(radius, angle) < 0.9;
    return onRay || onSpiral;
}

}  // namespace

QImage ProgramIconImage()
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            const double dx = px - kCentre;
            const double dy = py - kCentre;
            const double radius = std::hypot(dx, dy);
            if (radius > kStone)
                continue;
            QColor colour;
            if (IsGold(px, py)) {
                colour = QColor(0xFF, 0xFF, 0x00);
            } else if (IsGold(px - 1, py - 1)) {  // the gold's shadow
                colour = QColor(0x80, 0x80, 0x00);
            } else {
                // A dome lit from the upper left, with a grain of its own and a dark rim.
                const double height = std::sqrt(kStone * kStone - radius * radius) / kStone;
                const double light = (-dx - dy) / kStone * 0.5 + height * 0.5;
                double shade = 0.55 + 0.45 * light + 0.3 * Grain(x, y);
                if (radius > kStone - 1.1)
                    shade = 0.3 - 0.3 * (dx + dy) / kStone;
                shade = std::clamp(shade, 0.0, 1.0);
                colour = QColor::fromRgbF(shade, shade, shade);
            }
            image.setPixelColor(x, y, colour);
        }
    }
    // The shading above is in free greys; the palette's nearest colours make the stone.
    return image.convertToFormat(QImage::Format_Indexed8, kPalette, Qt::ThresholdDither);
}

QIcon ProgramIcon()
{
    return QIcon(QPixmap::fromImage(ProgramIconImage()));
}
