/*
 * Checks the shortening of save times one pixel of room at a time. Each data row gives a time and
 * the parts that must survive, and the sweep measures the shorter forms itself in the
 * application's font, so the limits follow that font instead of fixed pixel counts.
 */
#include <QApplication>
#include <QFontMetrics>
#include <QTest>

#include "ui/FittedSaveTime.h"
#include "ui/MessageBoxes.h"

// Save times in the window's font, in every room from their whole width down to a few
// letters: never wider than the room, never narrower than needed.
class FittedSaveTimeTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before the first test, so the widths below are measured after the font
    // is set.
    void initTestCase() { MessageBoxes::SetWindowFont(); }

    void shortenedOnlyAsFarAsTheRoomNeeds_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("timeOfDay");
        QTest::addColumn<QString>("withoutYear");
        // The last column drops the year and the space beside the marker, but keeps the one after
        // the date: "2028/08/08 8:08 PM" gives "08/08 8:08PM".
        QTest::newRow("12-hour, marker after") << "2028/08/08 8:08 PM" << "2028" << "8:08" << "08/08 8:08PM";
        QTest::newRow("12-hour, two-digit hour") << "2027/10/10 12:00 PM" << "2027" << "12:00" << "10/10 12:00PM";
        QTest::newRow("12-hour, marker first") << "2024/05/06 午後 9:05" << "2024" << "9:05" << "05/06 午後9:05";
        QTest::newRow("24-hour") << "2024/05/06 09:05" << "2024" << "09:05" << "05/06 09:05";
    }

    void shortenedOnlyAsFarAsTheRoomNeeds()
    {
        QFETCH(QString, time);
        QFETCH(QString, year);
        QFETCH(QString, timeOfDay);
        QFETCH(QString, withoutYear);
        const QFontMetrics metrics(QApplication::font());
        const int whole = metrics.horizontalAdvance(time);
        // replace() changes the string in place, so it works on a copy; U+2009 is the thin space.
        const int thin = metrics.horizontalAdvance(QString(time).replace(QLatin1Char(' '), QChar(0x2009)));
        // mid(2) cuts the century: "2028/08/08" becomes "28/08/08".
        const int twoDigitYear = metrics.horizontalAdvance(time.mid(2).replace(QLatin1Char(' '), QChar(0x2009)));
        const int short_ = metrics.horizontalAdvance(QString(withoutYear).replace(QLatin1Char(' '), QChar(0x2009)));
        QCOMPARE(FittedSaveTime(time, metrics, whole + 40), time);
        // Starts at exactly the whole width, where the time must still come back unchanged.
        for (int room = whole; room >= 20; --room) {
            const QString fitted = FittedSaveTime(time, metrics, room);
            const QString at = QStringLiteral("room %1: \"%2\"").arg(room).arg(fitted);
            QVERIFY2(metrics.horizontalAdvance(fitted) <= room, qPrintable(at));
            if (room >= whole)
                QCOMPARE(fitted, time);
            if (room >= thin)
                QVERIFY2(fitted.startsWith(year), qPrintable(at));
            else if (room >= twoDigitYear)
                QVERIFY2(fitted.startsWith(year.right(2) + QLatin1Char('/')), qPrintable(at));
            // From this width up the time of day must be complete; below it, the text must end in
            // an ellipsis (U+2026).
            if (room >= short_) {
                QVERIFY2(fitted.contains(timeOfDay), qPrintable(at));
                QVERIFY2(!fitted.contains(QChar(0x2026)), qPrintable(at));
            } else {
                QVERIFY2(fitted.endsWith(QChar(0x2026)), qPrintable(at));
            }
        }
    }

    void anEmptyTimeStaysEmpty()
    {
        QCOMPARE(FittedSaveTime(QString(), QFontMetrics(QApplication::font()), 10), QString());
    }
};

QTEST_MAIN(FittedSaveTimeTest)
#include "FittedSaveTimeTest.moc"
