/*
 * Builds ever shorter spellings of a save time and returns the first that fits the room, measured
 * in the given font.
 */
#include "ui/FittedSaveTime.h"

#include <QFontMetrics>
#include <QStringList>

namespace {

constexpr QChar ThinSpace(0x2009);

// The date with the last two digits of its year: "2028/08/08" becomes "28/08/08".
QString TwoDigitYear(const QString& date)
{
    const qsizetype slash = date.indexOf(QLatin1Char('/'));
    // Also covers a date without a slash, where indexOf gives -1. For "2028/08/08" the slash is at
    // 4, so the text is kept from 2 on.
    return slash < 2 ? date : date.mid(slash - 2);
}

// The date without its year: "2028/08/08" becomes "08/08".
QString WithoutYear(const QString& date)
{
    const qsizetype slash = date.indexOf(QLatin1Char('/'));
    return slash < 0 ? date : date.mid(slash + 1);
}

}  // namespace

QString FittedSaveTime(const QString& time, const QFontMetrics& metrics, int room)
{
    // Repeated spaces leave no empty parts, so the first part is the date and the rest the time of
    // day.
    const QStringList parts = time.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return time;
    const QString date = parts.first();
    const QStringList timeOfDay = parts.mid(1);
    const QStringList yearParts = QStringList{TwoDigitYear(date)} + timeOfDay;
    const QString shortDate = WithoutYear(date);
    const QStringList shortParts = QStringList{shortDate} + timeOfDay;
    const QStringList steps = {
        time,
        parts.join(ThinSpace),
        yearParts.join(QLatin1Char(' ')),
        yearParts.join(ThinSpace),
        shortParts.join(QLatin1Char(' ')),
        shortParts.join(ThinSpace),
        shortDate + ThinSpace + timeOfDay.join(QString()),
    };
    // The order of the list matters: the first fit wins, even if a later step is narrower.
    for (const QString& step : steps) {
        if (metrics.horizontalAdvance(step) <= room)
            return step;
    }
    return metrics.elidedText(steps.last(), Qt::ElideRight, room);
}
