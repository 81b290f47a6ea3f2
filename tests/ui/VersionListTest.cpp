#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "support/DifferingPixels.h"
#include "ui/VersionList.h"

namespace {

constexpr int Lines = 20;
constexpr int CurrentLine = 3;

// A window of the history window's kind: the list, its current line selected, and a button
// that the focus can go to.
struct ListWindow {
    QWidget window;
    VersionList* list = new VersionList(&window);
    QPushButton* button = new QPushButton(QStringLiteral("閉じる"), &window);

    explicit ListWindow(const QPalette* palette = nullptr)
    {
        if (palette)
            list->setPalette(*palette);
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
// button and comes back, and its window is made inactive and active again.
enum class Step { FocusAway, FocusBack, Deactivate, Activate };

const char* Name(Step step)
{
    switch (step) {
    case Step::FocusAway: return "focus to the button";
    case Step::FocusBack: return "focus back to the list";
    case Step::Deactivate: return "another window active";
    case Step::Activate: return "the list's window active again";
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
        }
        return false;
    }
};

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
