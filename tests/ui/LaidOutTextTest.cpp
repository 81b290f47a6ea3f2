/*
 * Renders two trees built alike, one drawn by LaidOutTextDelegate and one by Qt's
 * QStyledItemDelegate, and requires that not a single pixel differs. Both tests share one function
 * that builds a list and one that renders it to an image. The first runs over alignments, widths,
 * selection and pixel ratios and compares each pair twice, since the second drawing can use what
 * the first one laid out. The second draws once, enlarges the font of both lists and compares the
 * next drawing.
 */
#include <memory>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTreeWidget>

#include "support/DifferingPixels.h"
#include "ui/LaidOutTextDelegate.h"

namespace {

// Each data row gives this many texts, and NewList sets this many section widths; the three change
// together.
constexpr int Columns = 3;

// A list of the history window's kind: one line a row, its texts in three columns of fixed widths.
std::unique_ptr<QTreeWidget> NewList(QAbstractItemDelegate* delegate, const QStringList& texts, Qt::Alignment alignment,
                                     int firstWidth, bool selected)
{
    auto list = std::make_unique<QTreeWidget>();
    list->setColumnCount(Columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setTextElideMode(Qt::ElideRight);
    list->header()->setStretchLastSection(false);
    // setItemDelegate does not take ownership, so the parent ties the delegate's life to the
    // list's.
    delegate->setParent(list.get());
    list->setItemDelegate(delegate);
    for (int line = 0; line < 3; ++line) {
        auto* item = new QTreeWidgetItem(list.get(), texts);
        for (int column = 0; column < Columns; ++column)
            item->setTextAlignment(column, alignment);
        // Of the three lines the middle one is selected, so a selected picture also shows how its
        // unselected neighbours are drawn.
        item->setSelected(selected && line == 1);
    }
    list->header()->resizeSection(0, firstWidth);
    list->header()->resizeSection(1, 120);
    list->header()->resizeSection(2, 80);
    list->resize(360, 120);
    return list;
}

// The list as drawn on a device of that pixel ratio.
QImage Picture(QWidget& list, qreal ratio)
{
    // At ratio 2 the list of 360 by 120 gives an image of 720 by 240 pixels, while painting keeps
    // the list's own coordinates.
    QImage picture(list.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    list.render(&picture);
    return picture;
}

}  // namespace

// The texts are laid out once and drawn from then on as they are: each picture is compared
// with Qt's own delegate drawing the same list, pixel for pixel.
class LaidOutTextTest : public QObject {
    Q_OBJECT
private slots:
    void drawsAsTheStyleDraws_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("firstWidth");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<qreal>("ratio");
        const QStringList texts = {QStringLiteral("2026/12/31 23:59"), QStringLiteral("貼り付け"), QStringLiteral("64 KB")};
        const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("left") << texts << left << 140 << false << 1.0;
        QTest::newRow("right") << texts << int(Qt::AlignRight | Qt::AlignVCenter) << 140 << false << 1.0;
        QTest::newRow("centred") << texts << int(Qt::AlignCenter) << 140 << false << 1.0;
        QTest::newRow("a selected line") << texts << left << 140 << true << 1.0;
        // 40 pixels are too few for a date and a time, so this row and the next test the eliding
        // at the right.
        QTest::newRow("too wide for its column") << texts << left << 40 << false << 1.0;
        QTest::newRow("too wide and selected") << texts << left << 40 << true << 1.0;
        QTest::newRow("empty cells") << QStringList{QString(), QStringLiteral("＊"), QString()} << left << 140 << true
                                     << 1.0;
        QTest::newRow("twice the pixels") << texts << int(Qt::AlignRight | Qt::AlignVCenter) << 140 << true << 2.0;
        QTest::newRow("twice the pixels, too wide") << texts << left << 40 << false << 2.0;
    }

    void drawsAsTheStyleDraws()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, alignment);
        QFETCH(int, firstWidth);
        QFETCH(bool, selected);
        QFETCH(qreal, ratio);
        const auto ours = NewList(new LaidOutTextDelegate, texts, Qt::Alignment(alignment), firstWidth, selected);
        const auto styles = NewList(new QStyledItemDelegate, texts, Qt::Alignment(alignment), firstWidth, selected);
        // Drawn twice: the second time from what the first laid out.
        QCOMPARE(DifferingPixels(Picture(*ours, ratio), Picture(*styles, ratio)), 0);
        QCOMPARE(DifferingPixels(Picture(*ours, ratio), Picture(*styles, ratio)), 0);
    }

    // What was laid out in one font is not drawn in another.
    void followsAChangeOfFont()
    {
        const QStringList texts = {QStringLiteral("2026/12/31 23:59"), QStringLiteral("貼り付け"), QStringLiteral("64 KB")};
        const auto ours = NewList(new LaidOutTextDelegate, texts, Qt::AlignRight | Qt::AlignVCenter, 140, false);
        const auto styles = NewList(new QStyledItemDelegate, texts, Qt::AlignRight | Qt::AlignVCenter, 140, false);
        // This picture is thrown away: it makes the delegate lay out its texts in the old font,
        // without which the comparison below would see a first layout and prove nothing about the
        // change.
        Picture(*ours, 1);
        QFont larger = ours->font();
        // Half as large again, so a text still laid out in the old size would differ plainly from
        // the style's.
        larger.setPointSizeF(larger.pointSizeF() * 1.5);
        ours->setFont(larger);
        styles->setFont(larger);
        QCOMPARE(DifferingPixels(Picture(*ours, 1), Picture(*styles, 1)), 0);
    }
};

QTEST_MAIN(LaidOutTextTest)
#include "LaidOutTextTest.moc"
