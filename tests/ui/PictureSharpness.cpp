// Tells whether a picture drawn at twice the scale is finer than the same picture drawn at
// the single scale and enlarged, as a screen of twice the density would show it: the sum of
// the squared steps between neighbouring pixels, which a smooth enlargement spreads over
// twice the pixels at half the height (about half the sum) and a drawing at that density
// keeps. The program's pictures have hard edges, so drawn anew they come to well over twice
// the enlargement's sum; enlarged ones, smoothly or in blocks, to about twice at most (seen:
// 0.6 to 2.2 times before the pictures were drawn at each scale).
//
//   picture_sharpness ONE.png X Y W H TWO.png X Y W H COLOUR MARGIN
//
// In each screenshot the picture is found in the rectangle given (device pixels) as the
// pixels of COLOUR (e.g. ffff00), with MARGIN pixels around them at the single scale (twice
// that at the double one). Prints both sums; ends with 0 when the double scale's is at least
// 2.5 times the enlargement's, with 1 otherwise.
#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// Where the colour is inside the search rectangle, grown by the margin.
QRect Picture(const QImage& shot, const QRect& search, QRgb colour, int margin)
{
    QRect found;
    const QRect inside = search.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if ((shot.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found.isNull() ? found : found.adjusted(-margin, -margin, margin, margin).intersected(shot.rect());
}

double StepEnergy(const QImage& picture)
{
    double sum = 0;
    for (int y = 0; y + 1 < picture.height(); ++y) {
        for (int x = 0; x + 1 < picture.width(); ++x) {
            const int here = qGray(picture.pixel(x, y));
            const int right = qGray(picture.pixel(x + 1, y)) - here;
            const int below = qGray(picture.pixel(x, y + 1)) - here;
            sum += right * right + below * below;
        }
    }
    return sum;
}

QRect RectFrom(char* argv[])
{
    return QRect(std::atoi(argv[0]), std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]));
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 13) {
        std::cerr << "usage: picture_sharpness ONE.png X Y W H TWO.png X Y W H COLOUR MARGIN\n";
        return 2;
    }
    const QImage one(QString::fromLocal8Bit(argv[1]));
    const QImage two(QString::fromLocal8Bit(argv[6]));
    const QRgb colour = std::stoul(argv[11], nullptr, 16);
    const int margin = std::atoi(argv[12]);
    if (one.isNull() || two.isNull()) {
        std::cerr << "picture_sharpness: cannot read the screenshots\n";
        return 2;
    }
    const QRect atOne = Picture(one, RectFrom(argv + 2), colour, margin);
    const QRect atTwo = Picture(two, RectFrom(argv + 7), colour, 2 * margin);
    if (atOne.isNull() || atTwo.isNull()) {
        std::cerr << "picture_sharpness: no pixel of colour " << argv[11] << " where the picture should be\n";
        return 1;
    }
    const QImage enlarged =
        one.copy(atOne).scaled(atTwo.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double enlargedSum = StepEnergy(enlarged);
    const double twoSum = StepEnergy(two.copy(atTwo));
    const auto place = [](const QRect& rect) {
        return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + "+" + std::to_string(rect.x()) +
               "+" + std::to_string(rect.y());
    };
    std::cout << "steps of the single scale's picture (" << place(atOne) << ") enlarged: " << enlargedSum
              << ", of the double scale's (" << place(atTwo) << "): " << twoSum << " (" << twoSum / enlargedSum
              << " x)\n";
    return twoSum >= 2.5 * enlargedSum ? 0 : 1;
}
