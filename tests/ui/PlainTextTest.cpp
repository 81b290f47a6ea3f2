#include <filesystem>
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "core/SlotKeeper.h"
#ifdef _WIN32
#include "core/SlotsFixture.h"
#endif
#include "platform/Encoding.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/TempFolder.h"
#include "ui/FolderTree.h"
#include "ui/MessageBoxes.h"
#include "ui/QtUserInterface.h"
#include "ui/SlotGrid.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace fs = std::filesystem;

namespace {

// Texts that a rich-text label would turn into formatting, pictures or links.
const QString Bold = QStringLiteral("<b>太字</b>");
const QString Picture = QStringLiteral("<img src=\"x.png\">&amp;");
const QString Controls = QStringLiteral("a\tb\x01" "c\x1B[31md");

std::string Cp932(const QString& text)
{
    return *platform::Cp932FromUtf8(text.toStdString());
}

}  // namespace

// Names, comments and folder names come from files and folders that anyone may have made;
// every window shows them as the characters they are.
class PlainTextTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempFolder> temp_;
    std::string appDir_;

private slots:
    void initTestCase() { MessageBoxes::SetWindowFont(); }

    void init()
    {
        temp_ = std::make_unique<TempFolder>();
#ifdef _WIN32
        game_install::Install(temp_->Path() + "/games");
#else
        const std::string prefix = temp_->Path() + "/prefix";
        WriteFile(prefix + "/system.reg",
                  "WINE REGISTRY Version 2\n\n[Software\\\\Wow6432Node\\\\vardo quil] 1700000000\n"
                  "\"FilePathToHDD\"=\"C:\\\\Games\\\\Vardo Quil\"\n");
        fs::create_directories(FsPath(prefix + "/drive_c/Games/Vardo Quil"));
        fs::create_directories(FsPath(prefix + "/dosdevices"));
        fs::create_directory_symlink("../drive_c", FsPath(prefix + "/dosdevices/c:"));
        qputenv("WINEPREFIX", QByteArray::fromStdString(prefix));
#endif
        // With the system's separator, as the program's own path has it.
        appDir_ = temp_->Path() + platform::PathSeparator + "app" + platform::PathSeparator;
    }

    void cleanup()
    {
#ifdef _WIN32
        game_install::Uninstall();
#endif
        temp_.reset();
    }

    void gridShowsNamesAndCommentsLiterally()
    {
        for (int slot = 1; slot <= 3; ++slot)
            WriteFile(appDir_ + std::to_string(slot) + "/Vardsave.dat", "save");
        WriteFile(appDir_ + "QUILPIK.INI", "[P1]\r\nName=" + Cp932(Bold) + "\r\nComment=" + Cp932(Picture) +
                                               "\r\n[P2]\r\nName=" + Cp932(Controls) + "\r\nComment=" +
                                               Cp932(Bold) + "\r\n[P3]\r\nName=" + Cp932(Picture) + "\r\n");
        QtUserInterface ui;
        SlotKeeper keeper(ui);
        TForm1 form(keeper, ui, appDir_ + "QUILPIK");
        QVERIFY(form.Created());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* grid = form.findChild<SlotGrid*>(QStringLiteral("SG1"));
        QVERIFY(grid);

        QCOMPARE(grid->Cell(1, 1), Bold);
        QCOMPARE(grid->Cell(3, 1), Picture);
        QCOMPARE(grid->Cell(1, 2), Controls);
        QCOMPARE(grid->Cell(3, 2), Bold);
        QCOMPARE(grid->Cell(1, 3), Picture);
        QVERIFY(!grid->grab().isNull());
    }

    void messageBoxShowsMarkupAsText()
    {
        const QString text = QStringLiteral("/sets/") + Bold + "\n\n" + Picture;
        Qt::TextFormat format = Qt::RichText;
        QString shown;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                format = box->textFormat();
                shown = box->text();
                box->done(0);
            }
        });
        closer.start(10);

        MessageBoxes::Show(MessageBoxes::Kind::Plain, text);

        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, text);
    }

    void chooserShowsAFolderNameWithMarkupLiterally()
    {
#ifdef _WIN32
        QSKIP("Windows folder names cannot hold < > or control characters");
#endif
        const QString name = QStringLiteral("<i>セット<br> &lt;<img src=x>\x01");
        const std::string folder = temp_->Path() + "/" + name.toStdString();
        QVERIFY(platform::CreateFolders(folder, nullptr));
        TForm2 chooser(appDir_);
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));

        QVERIFY(chooser.FTVEx1->SelectFolder(folder));

        QCOMPARE(chooser.Label2->textFormat(), Qt::PlainText);
        QVERIFY2(chooser.Label2->text().endsWith("/" + name), qPrintable(chooser.Label2->text()));
    }
};

QTEST_MAIN(PlainTextTest)
#include "PlainTextTest.moc"
