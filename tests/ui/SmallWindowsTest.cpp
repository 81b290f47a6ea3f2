/*
 * Checks the look and behaviour of the about box, the progress window and the program's icon
 * against fixed texts, positions, flags and pixel rules. initTestCase builds both windows once and
 * the tests share them, so a test that shows a window also hides or ends it before the next one.
 * The prefix and data folder tests change places_ and then show the about box, which must pick up
 * the new values without being built again. Methods ending in _data supply the rows for the test
 * of the same name. The icon tests hold the drawing to its rules and then compare the icon file
 * with it.
 */
#include <memory>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFontDatabase>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>

#include "Child.h"
#include "LayoutRules.h"
#include "ModalAnswers.h"
#include "core/Places.h"
#include "core/SlotKeeper.h"
#include "core/Startup.h"
#include "headless/QuietWindows.h"
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgramIcon.h"
#include "ui/AboutBox.h"
#include "ui/ProgressWindow.h"

namespace {

// Takes what the windows ask the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by its name, so it has to stay a slot of a Q_OBJECT class
    // and keep the name passed to setUrlHandler.
    void Open(const QUrl& url) { urls << url; }
};

// The 16 colours of Windows' standard VGA palette.
const QSet<QRgb> kVgaColours = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
    0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
    0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

// Compares the window's centre, without its frame, with the centre of the screen area left free by
// taskbars and panels. The two differences are added: an offset of (1, 1) gives 2 and passes, (2,
// 1) gives 3 and fails. The slack is for rounding, since QRect::center() works in whole pixels.
bool IsCentredOnScreen(const QWidget& window)
{
    const QPoint offset =
        window.geometry().center() - window.screen()->availableGeometry().center();
    return offset.manhattanLength() <= 2;
}

}  // namespace

class SmallWindowsTest : public QObject {
    Q_OBJECT

private:
    // Tests overwrite winePrefix and dataFolder here, and the last row's values stay for the tests
    // that run afterwards.
    Places places_;  // as a run's start-up found them
    TempFolder data_;
    QuietWindows quiet_;
    SlotKeeper keeper_{quiet_, quiet_};
    // The windows are declared after places_ and keeper_, which the about box is built from, so
    // they are destroyed before them.
    std::unique_ptr<AboutBox> aboutBox_;
    std::unique_ptr<ProgressWindow> progressWindow_;

private slots:
    // Qt Test runs this once, before the first test. The keeper opens its folder before its Sync()
    // is handed to the about box, and the font is set before either window is built.
    void initTestCase()
    {
        MessageBoxes::SetWindowFont();
        keeper_.OpenWithoutGame(data_ / "QUILPIK");
        aboutBox_ = std::make_unique<AboutBox>(places_, keeper_.Sync());
        progressWindow_ = std::make_unique<ProgressWindow>();
    }

    void WindowFontIsAJapaneseGothic()
    {
        // QFontInfo describes the font really in use, not the one asked for, so a silent
        // substitution by the system shows up here.
        const QFontInfo font(Child<QLabel>(*progressWindow_, "Label1")->font());
        QCOMPARE(font.pixelSize(), 12);
        QVERIFY2(QFontDatabase::writingSystems(font.family()).contains(QFontDatabase::Japanese),
                 qPrintable(font.family()));
        for (const QString& text : {Child<QLabel>(*progressWindow_, "Label1")->text(), aboutBox_->windowTitle()}) {
            // Whole code points are looked up, because a character outside the basic plane is two
            // QChars and neither half has a glyph of its own.
            for (const char32_t c : text.toUcs4())
                QVERIFY2(Child<QLabel>(*progressWindow_, "Label1")->fontMetrics().inFontUcs4(c), qPrintable(text));
        }
    }

    void ProgressWindowLayout()
    {
        ProgressWindow& form = *progressWindow_;
        QCOMPARE(form.windowTitle(), QStringLiteral("処理中"));
        QCOMPARE(form.size(), QSize(292, 123));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(IsCentredOnScreen(form));
        QCOMPARE(Child<QLabel>(form, "Label1")->text(), QStringLiteral("処理中です。しばらくお待ち下さい。"));
        QCOMPARE(Child<QLabel>(form, "Label1")->pos(), QPoint(49, 32));
        QCOMPARE(Child<QProgressBar>(form, "PB1")->geometry(), QRect(10, 80, 272, 17));
        QCOMPARE(Child<QProgressBar>(form, "PB1")->minimum(), 0);
        QCOMPARE(Child<QProgressBar>(form, "PB1")->maximum(), 8);
        QCOMPARE(Child<QProgressBar>(form, "PB1")->value(), 0);
        QVERIFY(!Child<QProgressBar>(form, "PB1")->isTextVisible());
        QVERIFY(!form.windowIcon().isNull());
    }

    void ProgressWindowHasNoTitleBarButton()
    {
        const Qt::WindowFlags flags = progressWindow_->windowFlags();
        // With CustomizeWindowHint the title bar gets only what is named explicitly, so the title
        // needs its own hint and each button must be absent from the flags.
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        for (Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                      Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                      Qt::WindowContextHelpButtonHint})
            QVERIFY(!flags.testFlag(button));
    }

    // Only the program hides the progress window: while it is shown, neither Esc nor a
    // close request takes it away, and the work it stands for goes on.
    void ProgressWindowStaysUntilTheProgramHidesIt()
    {
        ProgressWindow& form = *progressWindow_;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        // close() returns false when the window refuses the close event.
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        form.hide();
        QVERIFY(!form.isVisible());
    }

    void AboutBoxLayout()
    {
        AboutBox& form = *aboutBox_;
        QCOMPARE(form.windowTitle(), QStringLiteral("バージョン情報"));
        // One line taller than its first 292 x 214, for the folder of the slots.
        QCOMPARE(form.size(), QSize(292, 230));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(IsCentredOnScreen(form));
        QVERIFY(!form.windowIcon().isNull());

        QCOMPARE(Child<QFrame>(form, "Panel1")->geometry(), QRect(6, 8, 281, 177));
        QCOMPARE(Child<QFrame>(form, "Panel1")->frameShape(), QFrame::Box);  // dark outer line, light inner line
        QCOMPARE(Child<QFrame>(form, "Panel1")->frameShadow(), QFrame::Sunken);

        // The parent matters because positions are relative to it: the icon at (24, 16) inside
        // Panel1 at (6, 8) appears at (30, 24) in the window.
        QCOMPARE(Child<QLabel>(form, "ProgramIcon")->parentWidget(), Child<QFrame>(form, "Panel1"));
        QCOMPARE(Child<QLabel>(form, "ProgramIcon")->geometry(), QRect(24, 16, 33, 33));
        QVERIFY(Child<QLabel>(form, "ProgramIcon")->hasScaledContents());
        // pixmap() gives the picture before the label stretches it from 32 x 32 to 33 x 33. Both
        // sides are brought to one format, since images of different formats can compare unequal
        // even when they look the same.
        QCOMPARE(Child<QLabel>(form, "ProgramIcon")->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 ProgramIconImage().convertToFormat(QImage::Format_ARGB32));

        QCOMPARE(Child<QLabel>(form, "ProductName")->text(), QStringLiteral("QuilPik for Windows95/98"));
        QCOMPARE(Child<QLabel>(form, "ProductName")->geometry(), QRect(96, 19, 153, 14));
        QVERIFY(Child<QLabel>(form, "ProductName")->alignment().testFlag(Qt::AlignHCenter));
        QVERIFY(Child<QLabel>(form, "ProductName")->wordWrap());
        QCOMPARE(Child<QLabel>(form, "Version")->text(), QStringLiteral("Version 2.1"));
        QCOMPARE(Child<QLabel>(form, "Version")->pos(), QPoint(144, 35));
        QCOMPARE(Child<QLabel>(form, "Copyright")->pos(), QPoint(16, 64));
        QCOMPARE(Child<QLabel>(form, "Contact")->pos(), QPoint(58, 88));
        QCOMPARE(Child<QLabel>(form, "Comments")->pos(), QPoint(25, 120));
        for (QLabel* label :
             {Child<QLabel>(form, "ProductName"), Child<QLabel>(form, "Version"), Child<QLabel>(form, "Copyright"),
              Child<QLabel>(form, "Contact"), Child<QLabel>(form, "Comments")})
            QCOMPARE(label->parentWidget(), Child<QFrame>(form, "Panel1"));

        QCOMPARE(Child<QPushButton>(form, "OKButton")->text(), QStringLiteral("OK"));
        QCOMPARE(Child<QPushButton>(form, "OKButton")->geometry(), QRect(111, 196, 75, 25));
        QVERIFY(Child<QPushButton>(form, "OKButton")->isDefault());
    }

    void AboutBoxEndsWithOk_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        // Zero stands for no key and makes the test click the button instead.
        QTest::newRow("OK button") << 0;
    }

    void AboutBoxEndsWithOk()
    {
        QFETCH(int, key);
        AboutBox& form = *aboutBox_;
        // This has to exist before exec(), which blocks until the dialog ends; the answer is given
        // from inside that call.
        const ModalAnswers<AboutBox> answer([key](AboutBox& shown) {
            if (key)
                QTest::keyClick(&shown, Qt::Key(key));
            else
                QTest::mouseClick(Child<QPushButton>(shown, "OKButton"), Qt::LeftButton);
        });
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        QCOMPARE(answer.Answered(), 1);
        QVERIFY(!form.isVisible());
    }

    // A user with several prefixes can tell which one the game runs in, and whose it is.
    void AboutBoxShowsTheWinePrefix_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "/home/mai/.wine" << "Wineプレフィックス: /home/mai/.wine";
        // The cut keeps the last two folder names here, and the tool tip is expected to hold the
        // whole path.
        QTest::newRow("long, cut from the left")
            << "/home/mai/.var/app/com.usebottles.bottles/data/bottles/bottles/Vardo Quil"
            << "Wineプレフィックス: /.../bottles/Vardo Quil";
        QTest::newRow("Steam's, with its launcher")
            << "/home/mai/.local/share/Steam/steamapps/compatdata/2000/pfx"
            << "Wineプレフィックス（Steam）: /.../2000/pfx";
    }

    void AboutBoxShowsTheWinePrefix()
    {
#ifdef _WIN32
        QSKIP("on Windows the game runs without Wine");
#endif
        QFETCH(QString, prefix);
        QFETCH(QString, shown);
        ScopedVariable winePrefix("WINEPREFIX", prefix.toStdString());
        // The box already exists at this point, so the label can only be right if its text is
        // worked out again after this change.
        places_.winePrefix = FindGamePrefix().prefix;
        AboutBox& form = *aboutBox_;
        form.show();
        QVERIFY(Child<QLabel>(form, "WinePrefix")->isVisible());
        QCOMPARE(Child<QLabel>(form, "WinePrefix")->parentWidget(), Child<QFrame>(form, "Panel1"));
        QCOMPARE(Child<QLabel>(form, "WinePrefix")->text(), shown);
        QCOMPARE(Child<QLabel>(form, "WinePrefix")->toolTip(), prefix);
        CheckLayoutRules(form);
        // show() does nothing on a visible window, so without this the next row would not be a new
        // showing.
        form.hide();
    }

    // The folder of the slots and the settings file, shown whole as text whatever its name,
    // and a link that opens that folder (the desktop's opener, Qt's for file: addresses, is
    // taken by the test).
    void AboutBoxShowsTheDataFolderAndOpensIt_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "/home/mai/QuilPik/" << "セーブファイルの場所: /home/mai/QuilPik";
        QTest::newRow("long, cut from the left")
            << "/home/mai/.var/app/com.example.SomeLauncher/data/quilpik/" << "セーブファイルの場所: /.../data/quilpik";
        QTest::newRow("a name that looks like markup") << "/home/a&b <i>c</i>/" << "セーブファイルの場所: /home/a&b <i>c</i>";
    }

    void AboutBoxShowsTheDataFolderAndOpensIt()
    {
        QFETCH(QString, folder);
        QFETCH(QString, shown);
#ifdef _WIN32
        folder = "C:" + folder;
        // The drive goes in before the slashes are turned round, because this looks for ": /". The
        // cut row becomes "C:/.../data/quilpik" and then "C:\...\data\quilpik".
        shown.replace(": /", ": C:/");
        if (folder.contains('<'))
            QSKIP("Windows allows no such name");
        shown.replace('/', '\\');
#endif
        places_.dataFolder = folder.toStdString();
        AboutBox& form = *aboutBox_;
        form.show();
        QLabel& label = *Child<QLabel>(form, "DataFolder");
        QVERIFY(label.isVisible());
        QCOMPARE(label.parentWidget(), Child<QFrame>(form, "Panel1"));
        QCOMPARE(LabelText(label), shown);
        // The rows' folders end in a slash, which chopped(1) removes: the tool tip's first line
        // for the short row is "/home/mai/QuilPik". What follows the line break is not compared.
        QVERIFY(label.toolTip().startsWith(QDir::toNativeSeparators(folder.chopped(1)) + '\n'));
        CheckLayoutRules(form);

        OpenedUrls opened;
        // From here until the handler is removed, file: addresses go to the test, so the click
        // opens no file manager on the desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "Open");
        const int captionWidth = label.fontMetrics().horizontalAdvance(QStringLiteral("セーブファイルの場所: "));
        // The caption is not part of the link, so the click lands 8 pixels past its measured
        // width, at half the label's height.
        QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(captionWidth + 8, label.height() / 2));
        // Removed before the comparison, which returns from the test when it fails and would leave
        // the handler pointing at a destroyed object.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // Exactly one address is expected, and it keeps the folder's trailing slash.
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(folder)});
        form.hide();
    }

    void IconIsA16ColourStone()
    {
        const QImage icon = ProgramIconImage();
        QCOMPARE(icon.size(), QSize(32, 32));
        int grey = 0;
        int opaque = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb pixel = icon.pixel(x, y);
                if (qAlpha(pixel) == 0)
                    continue;
                // The palette's entries are all fully opaque, so a half-transparent pixel fails
                // here too.
                QVERIFY2(kVgaColours.contains(pixel), qPrintable(QString::number(pixel, 16)));
                ++opaque;
                grey += pixel == 0xFFC0C0C0 || pixel == 0xFF808080;
            }
        }
        // A disc: its corners are clear, the middle of each edge is stone.
        for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
            QCOMPARE(qAlpha(icon.pixel(corner)), 0);
        for (const QPoint edge : {QPoint(16, 0), QPoint(0, 16), QPoint(31, 16), QPoint(16, 31)})
            QCOMPARE(qAlpha(icon.pixel(edge)), 255);
        // More than half must be grey: of 800 opaque pixels, 400 would fail and 401 pass.
        QVERIFY2(grey * 2 > opaque, "the stone is mostly grey");

        bool yellowInTheMiddle = false;
        // Columns and rows 12 to 19 are the middle 8 x 8 of the 32 x 32 picture; one pure yellow
        // pixel there is enough.
        for (int y = 12; y < 20; ++y) {
            for (int x = 12; x < 20; ++x)
                yellowInTheMiddle |= icon.pixel(x, y) == 0xFFFFFF00;
        }
        QVERIFY(yellowInTheMiddle);

        QVERIFY(ProgramIcon().availableSizes().contains(QSize(32, 32)));
    }

    // The icon file made for outside the program (the executable's on Windows, the icon
    // theme's on Linux) is made from the same drawing; it must not fall behind.
    void IconFileHoldsTheSamePicture()
    {
        QImageReader reader(QStringLiteral(QUILPIK_ICON_FILE));
        QImage file = reader.read();
        // An icon file may hold several sizes, so this reads on until the 32 x 32 one. If there is
        // none, the last picture read stays and the comparison below fails on its size.
        while (file.size() != QSize(32, 32) && reader.jumpToNextImage())
            file = reader.read();
        QVERIFY2(!file.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(file.convertToFormat(QImage::Format_ARGB32),
                 ProgramIconImage().convertToFormat(QImage::Format_ARGB32));
    }

    void TextsFitAndNothingOverlaps()
    {
        CheckLayoutRules(*aboutBox_);
        // A failed check inside CheckLayoutRules returns only from that function, so this test has
        // to stop itself before going on to the second window.
        if (QTest::currentTestFailed())
            return;
        CheckLayoutRules(*progressWindow_);
    }
};

// The .moc file included below is needed because the Q_OBJECT classes are declared in this source
// file and not in a header.
QTEST_MAIN(SmallWindowsTest)
#include "SmallWindowsTest.moc"
