/*
 * Measures ever shorter forms of a path in the given font and returns the first that fits, or the
 * bare name as a last resort.
 */
#include "ui/ShortenedPath.h"

#include <QStringList>

QString ShortenedPath(const QString& path, const QFontMetrics& metrics, int width, QChar separator)
{
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= width; };
    if (fits(path))
        return path;

    // The first part is the drive ("C:") or empty before a root separator; the last is the name.
    const QStringList parts = path.split(separator);
    // A path ending in the separator, such as "C:\", has an empty last part and comes back whole.
    const QString& name = parts.last();
    if (parts.size() < 2 || name.isEmpty())
        return path;

    const QString ellipsis = QStringLiteral("...");
    const qsizetype folders = parts.size() - 2;
    // Four parts give two folders: cut 1 keeps the last two parts, cut 2 the name alone.
    for (qsizetype cut = 1; cut <= folders; ++cut) {
        const QStringList kept = parts.mid(1 + cut);
        const QString shortened = parts.first() + separator + ellipsis + separator + kept.join(separator);
        if (fits(shortened))
            return shortened;
    }
    const QString withoutDrive = ellipsis + separator + name;
    return fits(withoutDrive) ? withoutDrive : name;
}
