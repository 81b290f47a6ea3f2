#pragma once

#include <QByteArray>
#include <QList>
#include <QImage>

// A Windows icon file (.ico) holding the images, one for each size: those below 256 pixels
// as 32-bit bitmaps with their mask, which every Windows reads, the 256 pixel one as PNG,
// as Windows keeps its large icons. Each image is square, at most 256 pixels.
[[nodiscard]] QByteArray IconFile(const QList<QImage>& images);
