#include <algorithm>
#include <cmath>
#include <map>

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QPaintEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "support/DifferingPixels.h"
#include "ui/ContrastRatio.h"
#include "ui/LaidOutTextDelegate.h"
#include "ui/VersionList.h"

namespace {

constexpr int Lines = 20;
constexpr int CurrentLine = 3;

// A window of the history window's kind: the list with its texts' delegate, its current line
// selected, and a button that the focus can go to.
struct ListWindow {
    QWidget window;
    VersionList* list = new VersionList(&window);
    QPushButton* button = new QPushButton(QStringLiteral("閉じる"), &window);

    explicit ListWindow(const QPalette* palette = nullptr)
    {
        if (palette)
            list->setPalette(*palette);
        list->setItemDelegate(new LaidOutTextDelegate(list));
        list->setColumnCount(3);
        list->setHeaderLabels({QStringLiteral("保存時刻"), QStringLiteral("置き換え"), QStringLiteral("サイズ")});
        for (int line = 0; line < Lines; ++line)
            new QTreeWidgetItem(list, {QStringLiteral("2026/12/%1 12:00").arg(line + 1), QStringLiteral("貼り付け"),
                                       QStringLiteral("64.0 KB")});
        list->setCurrentItem(list->topLevelItem(CurrentLine));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(button);
        window.resize(420, 480);
        window.move(20, 20);
        list->setFocus();
    }
};

bool ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// What the window shows now, against the whole of it drawn afresh: how many pixels differ.
int StaleInShown(QWidget& window)
{
    QCoreApplication::processEvents();
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage fresh = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return DifferingPixels(shown, fresh);
}

// Waits until the window shows what a whole new drawing of it shows, and says how many pixels
// still differed at the last look. A part that is not drawn again stays as it was; what comes
// round within the wait is the style's own pace, wherever the pointer lies: the Windows style
// moves a hovered button's look over a few frames, and draws a line's hover an event later.
bool ComesToShowAWholeDrawing(QWidget& window, int* stale)
{
    return QTest::qWaitFor([&] { return (*stale = StaleInShown(window)) == 0; });
}

// The parts of a widget that are drawn again while it is watched.
class DrawnParts : public QObject {
public:
    explicit DrawnParts(QWidget* widget) { widget->installEventFilter(this); }
    QRegion drawn;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            drawn += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// Focus and activation steps, each taken from the one before: the list's focus goes to the
// button and comes back, its window is made inactive and active again, and the current line
// is clicked (the pointer stays on it).
enum class Step { FocusAway, FocusBack, Deactivate, Activate, ClickCurrentLine };

const char* Name(Step step)
{
    switch (step) {
    case Step::FocusAway: return "focus to the button";
    case Step::FocusBack: return "focus back to the list";
    case Step::Deactivate: return "another window active";
    case Step::Activate: return "the list's window active again";
    case Step::ClickCurrentLine: return "a click on the current line";
    }
    return "";
}

// The list's window, active, and another window beside it.
struct Desktop {
    ListWindow shown;
    QWidget other;

    explicit Desktop(const QPalette* palette = nullptr) : shown(palette)
    {
        other.resize(200, 100);
        other.move(600, 0);
        other.show();
    }

    bool Take(Step step)
    {
        switch (step) {
        case Step::FocusAway: shown.button->setFocus(); return shown.window.focusWidget() == shown.button;
        case Step::FocusBack: shown.list->setFocus(); return shown.window.focusWidget() == shown.list;
        case Step::Deactivate: other.activateWindow(); return QTest::qWaitForWindowActive(&other);
        case Step::Activate: shown.window.activateWindow(); return QTest::qWaitForWindowActive(&shown.window);
        case Step::ClickCurrentLine: {
            QTreeWidgetItem* current = shown.list->currentItem();
            const QPoint point = shown.list->visualItemRect(current).center();
            QTest::mouseMove(shown.list->viewport(), point);
            QTest::mouseClick(shown.list->viewport(), Qt::LeftButton, {}, point);
            return shown.list->currentItem() == current && shown.list->hasFocus();
        }
        }
        return false;
    }
};

// The current line's text and background colours, as the list draws them now: the
// background is the line's commonest colour, the text the one that stands out most from it.
struct LineColours {
    QColor text;
    QColor background;
};

LineColours CurrentLineColours(const ListWindow& shown)
{
    QCoreApplication::processEvents();
    QWidget* viewport = shown.list->viewport();
    const QImage picture = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect cell = shown.list->visualItemRect(shown.list->currentItem());
    // Inside the frames that mark the line's focus and its ends.
    const QRect line = QRect(0, cell.top(), viewport->width(), cell.height()).adjusted(3, 3, -3, -3);
    std::map<QRgb, int> counts;
    for (int y = line.top(); y <= line.bottom(); ++y)
        for (int x = line.left(); x <= line.right(); ++x)
            ++counts[picture.pixel(x, y)];
    LineColours colours;
    colours.background = QColor(std::max_element(counts.begin(), counts.end(), [](const auto& one, const auto& other) {
                                    return one.second < other.second;
                                })->first);
    colours.text = colours.background;
    for (const auto& [pixel, count] : counts)
        if (ContrastRatio(QColor(pixel), colours.background) > ContrastRatio(colours.text, colours.background))
            colours.text = QColor(pixel);
    return colours;
}

}  // namespace

// The list draws again only what focus and activation change; what it shows after each of
// them is what a whole new drawing shows.
class VersionListTest : public QObject {
    Q_OBJECT
private slots:
    void showsWhatAWholeDrawingShows_data()
    {
        QTest::addColumn<bool>("ownInactiveColours");
        QTest::newRow("the same colours active and inactive") << false;
        QTest::newRow("inactive colours of their own") << true;
    }

    void showsWhatAWholeDrawingShows()
    {
        QFETCH(bool, ownInactiveColours);
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Inactive, QPalette::Text, Qt::darkGray);
        palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::lightGray);
        palette.setColor(QPalette::Inactive, QPalette::Base, QColor(0xF4, 0xF4, 0xEE));
        Desktop desktop(ownInactiveColours ? &palette : nullptr);
        QVERIFY(ShowActive(desktop.shown.window));
        QVERIFY(desktop.shown.list->hasFocus());
        int stale = 0;
        QVERIFY2(ComesToShowAWholeDrawing(desktop.shown.window, &stale),
                 qPrintable(QStringLiteral("shown: %1 pixels not drawn").arg(stale)));
        for (const Step step : {Step::FocusAway, Step::FocusBack, Step::Deactivate, Step::Activate, Step::FocusAway,
                                Step::Deactivate, Step::FocusBack, Step::Activate}) {
            QVERIFY2(desktop.Take(step), Name(step));
            QVERIFY2(ComesToShowAWholeDrawing(desktop.shown.window, &stale),
                     qPrintable(QStringLiteral("%1: %2 pixels not drawn again").arg(Name(step)).arg(stale)));
        }
    }

    // The current line reads as body text should (4.5:1 at least) in the system's colours,
    // with the focus on it or elsewhere, in an active window and an inactive one, and with the
    // pointer on it after a click; and where the system's selection colour is too dark for
    // the text colour (the highlighted text white on navy, as in Windows' classic colours).
    void currentLineReadsWell_data()
    {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QColor>("selection");
        const QColor system;
        const QColor navy(0x0A, 0x24, 0x6A);
        QTest::newRow("the list focused") << QList<int>{} << system;
        QTest::newRow("the focus on the button") << QList<int>{int(Step::FocusAway)} << system;
        QTest::newRow("another window active") << QList<int>{int(Step::Deactivate)} << system;
        QTest::newRow("after a click on it") << QList<int>{int(Step::ClickCurrentLine)} << system;
        QTest::newRow("after a click, another window active")
            << QList<int>{int(Step::ClickCurrentLine), int(Step::Deactivate)} << system;
        QTest::newRow("a dark selection, the list focused") << QList<int>{} << navy;
        QTest::newRow("a dark selection, another window active") << QList<int>{int(Step::Deactivate)} << navy;
    }

    void currentLineReadsWell()
    {
        QFETCH(QList<int>, steps);
        QFETCH(QColor, selection);
        const QPalette system = QApplication::palette();
        const auto restore = qScopeGuard([&] { QApplication::setPalette(system); });
        if (selection.isValid()) {
            QPalette palette = system;
            palette.setColor(QPalette::Highlight, selection);
            palette.setColor(QPalette::HighlightedText, Qt::white);
            QApplication::setPalette(palette);
        }
        Desktop desktop;
        QVERIFY(ShowActive(desktop.shown.window));
        for (const int step : steps)
            QVERIFY2(desktop.Take(Step(step)), Name(Step(step)));
        const LineColours colours = CurrentLineColours(desktop.shown);
        const double contrast = ContrastRatio(colours.text, colours.background);
        const QString seen = QStringLiteral("%1 style: %2 on %3, %4:1")
                                 .arg(desktop.shown.list->style()->name(), colours.text.name(), colours.background.name())
                                 .arg(contrast, 0, 'f', 2);
        qInfo("%s", qPrintable(seen));
        QVERIFY2(contrast >= 4.5, qPrintable(seen));
    }

    // The ratio is the guidelines' own: their figures for black on white, a colour on itself,
    // the grey that just passes on white, and the pale blue of a selection under white.
    void contrastRatioIsTheGuidelinesOwn_data()
    {
        QTest::addColumn<QColor>("one");
        QTest::addColumn<QColor>("other");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("the same colour") << QColor(0x30, 0x8C, 0xC6) << QColor(0x30, 0x8C, 0xC6) << 1.0;
        QTest::newRow("the grey that passes") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
        QTest::newRow("pale blue under white") << QColor(Qt::white) << QColor(0xBE, 0xDE, 0xFD) << 1.39;
    }

    void contrastRatioIsTheGuidelinesOwn()
    {
        QFETCH(QColor, one);
        QFETCH(QColor, other);
        QFETCH(double, ratio);
        QCOMPARE(std::round(ContrastRatio(one, other) * 100) / 100, ratio);
        QCOMPARE(ContrastRatio(other, one), ContrastRatio(one, other));
    }

    // A change of focus, and of activation where the colours stay, leaves the other lines and
    // the header as they were drawn.
    void drawsOnlyTheCurrentLineAgain()
    {
        QPalette palette = QApplication::palette();
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            palette.setBrush(QPalette::Inactive, QPalette::ColorRole(role),
                             palette.brush(QPalette::Active, QPalette::ColorRole(role)));
        Desktop desktop(&palette);
        ListWindow& shown = desktop.shown;
        QVERIFY(ShowActive(shown.window));
        const QRect cell = shown.list->visualItemRect(shown.list->currentItem());
        const QRect currentLine(0, cell.top(), shown.list->viewport()->width(), cell.height());
        for (const Step step : {Step::FocusAway, Step::FocusBack, Step::Deactivate, Step::Activate}) {
            int stale = 0;
            QVERIFY2(ComesToShowAWholeDrawing(shown.window, &stale),
                     qPrintable(QStringLiteral("before %1: %2 pixels not drawn").arg(Name(step)).arg(stale)));
            DrawnParts lines(shown.list->viewport());
            DrawnParts header(shown.list->header()->viewport());
            QVERIFY2(desktop.Take(step), Name(step));
            QCoreApplication::processEvents();
            QVERIFY2((lines.drawn - currentLine).isEmpty(), Name(step));
            QVERIFY2(header.drawn.isEmpty(), Name(step));
        }
    }
};

QTEST_MAIN(VersionListTest)
#include "VersionListTest.moc"
