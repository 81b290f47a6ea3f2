/*
 * Puts markup and control characters into the grid's cells, a message box and the folder chooser's
 * label, and checks that they come out unchanged. A grid cell is grabbed as an image and compared
 * with one painted here from the plain string, while the box and the label are asked for their
 * text format and text. Every test starts from a fresh game_ made by init(), and the program
 * windows a test opens are locals, so they are gone before cleanup() resets it.
 */
#include <filesystem>
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QTest>

#include "core/SlotKeeper.h"
#include "platform/Encoding.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/GameAndSlots.h"
#include "support/TempFolder.h"
#include "ui/FolderTree.h"
#include "ui/MessageBoxes.h"
#include "BoxText.h"
#include "Child.h"
#include "ModalAnswers.h"
#include "ui/ProgramWindows.h"
#include "ui/SlotGrid.h"
#include "ui/SlotTableModel.h"
#include "ui/MainWindow.h"
#include "ui/ExportChooser.h"

namespace fs = std::filesystem;

namespace {

// Texts that a rich-text label would turn into formatting, pictures or links.
const QString Bold = QStringLiteral("<b>太字</b>");
const QString Picture = QStringLiteral("<img src=\"x.png\">&amp;");
// The literal is split after \x01 because a hex escape takes in every hex digit that follows:
// unsplit, "\x01c" would be the single character 0x1C.
const QString Controls = QStringLiteral("a\tb\x01" "c\x1B[31md");

std::string Cp932(const QString& text)
{
    // The result is dereferenced unchecked, so pass only text that the conversion can represent.
    return *platform::Cp932FromUtf8(text.toStdString());
}

}  // namespace

// Names, comments and folder names come from files and folders that anyone may have made;
// every window shows them as the characters they are.
class PlainTextTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<GameAndSlots> game_;

private slots:
    void initTestCase() { MessageBoxes::SetWindowFont(); }

    void init() { game_ = std::make_unique<GameAndSlots>(); }

    void cleanup() { game_.reset(); }

    void gridShowsNamesAndCommentsLiterally()
    {
        for (int slot = 1; slot <= 3; ++slot)
            game_->PutSlot(slot, "save", GameAndSlots::At(2024, 5, 6, 9, 5));
        // Slot 3 gets no comment, and none is compared for it below.
        WriteFile(game_->SettingsPath(), "[P1]\r\nName=" + Cp932(Bold) + "\r\nComment=" + Cp932(Picture) +
                                               "\r\n[P2]\r\nName=" + Cp932(Controls) + "\r\nComment=" +
                                               Cp932(Bold) + "\r\n[P3]\r\nName=" + Cp932(Picture) + "\r\n");
        ProgramWindows program;
        MainWindow& form = program.Open().mainWindow;
        QVERIFY(form.Start(game_->exePath));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* grid = form.findChild<SlotGrid*>(QStringLiteral("SG1"));
        QVERIFY(grid);

        // The current cell (slot 1's name) is drawn highlighted; the others as plain cells.
        grid->SelectCell(3, SlotTableModel::SaveTimeCol);
        // Equality is pixel for pixel: read as markup, Bold would draw two heavy characters
        // instead of its nine plain ones.
        QCOMPARE(Drawn(*grid, 1, SlotTableModel::NameCol), PlainDrawing(*grid, 1, SlotTableModel::NameCol, Bold));
        QCOMPARE(Drawn(*grid, 1, SlotTableModel::CommentCol), PlainDrawing(*grid, 1, SlotTableModel::CommentCol, Picture));
        QCOMPARE(Drawn(*grid, 2, SlotTableModel::NameCol), PlainDrawing(*grid, 2, SlotTableModel::NameCol, Controls));
        QCOMPARE(Drawn(*grid, 2, SlotTableModel::CommentCol), PlainDrawing(*grid, 2, SlotTableModel::CommentCol, Bold));
        QCOMPARE(Drawn(*grid, 3, SlotTableModel::NameCol), PlainDrawing(*grid, 3, SlotTableModel::NameCol, Picture));
    }

    // What the grid drew in a cell.
    static QRect CellRect(const SlotGrid& grid, int slot, SlotTableModel::Column col)
    {
        return grid.visualRect(qobject_cast<SlotTableModel*>(grid.model())->Cell(slot, col));
    }

    // Qt Test runs only slots that take no parameters, so these helpers are not run as tests
    // although they stand among the slots.
    static QImage Drawn(SlotGrid& grid, int slot, SlotTableModel::Column col)
    {
        const QRect cell = CellRect(grid, slot, col);
        // visualRect() gives viewport coordinates, hence the grab from the viewport. The format
        // must match PlainDrawing's, as images of different formats compare unequal.
        return grid.viewport()->grab(cell).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The cell as it looks with the text drawn as a plain string: its background, the text
    // two pixels in, centred vertically.
    static QImage PlainDrawing(SlotGrid& grid, int slot, SlotTableModel::Column col, const QString& text)
    {
        const QRect cell = CellRect(grid, slot, col);
        QImage image(cell.size(), QImage::Format_RGB32);
        image.fill(grid.palette().color(QPalette::Base));
        QPainter painter(&image);
        painter.setFont(grid.font());
        painter.setPen(grid.palette().color(QPalette::Text));
        // The width shrinks by the same two pixels, so the right edge stays the cell's: a cell 100
        // wide leaves 98 for text. TextSingleLine draws the tab in Controls as a space.
        painter.drawText(QRect(QPoint(2, 0), cell.size() - QSize(2, 0)),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        return image;
    }

    void messageBoxShowsMarkupAsText()
    {
        const QString text = QStringLiteral("/sets/") + Bold + "\n\n" + Picture;
        // Starts as the wrong format, so the test also fails if no box was ever answered.
        Qt::TextFormat format = Qt::RichText;
        QString shown;
        // Must exist before Show, whose modal loop drives its timer. The box is read before done()
        // closes it.
        const ModalAnswers<QMessageBox> answer([&](QMessageBox& box) {
            format = box.textFormat();
            shown = BoxText(box);
            box.done(0);
        });

        MessageBoxes::Show(MessageBoxes::Kind::Plain, text);

        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, text);
    }

    void chooserShowsAFolderNameWithMarkupLiterally()
    {
#ifdef _WIN32
        QSKIP("Windows folder names cannot hold < > or control characters");
#endif
        // Has no closing tags, since a folder name cannot contain a slash.
        const QString name = QStringLiteral("<i>セット<br> &lt;<img src=x>\x01");
        const std::string folder = game_->temp.Path() + "/" + name.toStdString();
        QVERIFY(platform::CreateFolders(folder));
        ProgramWindows program;
        ProgramWindows::OverKeeper& windows = program.Open();
        QVERIFY(windows.mainWindow.Start(game_->exePath));
        ExportChooser& chooser = *windows.exportChooser;
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));

        QVERIFY(Child<FolderTree>(chooser, "FTVEx1")->SelectFolder(folder));

        const QLabel* chosen = Child<QLabel>(chooser, "Label2");
        // Both checks are needed: text() returns the same string whatever the format, and a
        // label's default format guesses whether it is markup.
        QCOMPARE(chosen->textFormat(), Qt::PlainText);
        QVERIFY2(chosen->text().endsWith("/" + name), qPrintable(chosen->text()));
    }
};

QTEST_MAIN(PlainTextTest)
#include "PlainTextTest.moc"
