/*
 * Drives the main window, its message boxes, choosers and history window with keys, mouse and menu
 * commands, then checks the widgets, the keeper's rows and the files on disk. Each test starts
 * from a fresh game folder; it puts its slots and settings there and then calls Open(), which
 * makes the windows and reads them. A modal window blocks the call that opens it, so the object
 * that answers it is set up before the key or click and holds what was seen afterwards. Tests of a
 * running game look at it from a timer, as the start also blocks until the game ends.
 */
#include <filesystem>
#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QPainter>
#include <QHeaderView>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#ifdef _WIN32
#include <windows.h>
#endif

#include "core/SaveTime.h"
#include "core/SlotKeeper.h"
#include "platform/Encoding.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/GameAndSlots.h"
#include "support/TempFolder.h"
#include "ui/FittedSaveTime.h"
#include "ui/FolderTree.h"
#include "ui/HistoryWindow.h"
#include "ui/HowToWindow.h"
#include "ui/MessageBoxes.h"
#include "BoxText.h"
#include "Child.h"
#include "LayoutRules.h"
#include "ModalAnswers.h"
#include "Typing.h"
#include "WindowsOf.h"
#include "ui/ProgramWindows.h"
#include "ui/SlotGrid.h"
#include "ui/SlotTableModel.h"
#include "ui/WidgetNames.h"

namespace fs = std::filesystem;

namespace {

// The keeper's names, comments and paths are std::string; fromStdString reads them as UTF-8, so
// that Japanese text compares equal to what the grid shows.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// A cell of the grid: a slot, and a column of its row.
using SlotCell = std::pair<int, int>;

// 2024-05-06 09:05 UTC and a few minutes later, so every slot shows its own save time.
long long SavedAt(int minute)
{
    // SavedAt(3) is 09:08 and SavedAt(20), the largest used here, is 09:25, so the minutes stay
    // below 60.
    return GameAndSlots::At(2024, 5, 6, 9, 5 + minute);
}

// What a message box showed.
struct SeenBox {
    // The texts are copies because a test reads the record after the box has closed, when its
    // widgets may be gone.
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    // Stays empty when no button of the box has the focus; the same goes for defaultButton when
    // the box has no default.
    QString focused;
    QString defaultButton;
};

// The history window's list, its lines' texts column by column, and the current line.
QTreeWidget* HistoryList(const HistoryWindow& window)
{
    return window.findChild<QTreeWidget*>(widget_names::HistoryList);
}

// One entry a version in the list's order, top line first. Each entry is indexed with
// HistoryWindow's column constants, such as SizeCol.
QList<QStringList> Lines(const HistoryWindow& window)
{
    QList<QStringList> lines;
    const QTreeWidget* list = HistoryList(window);
    for (int line = 0; line < list->topLevelItemCount(); ++line) {
        QStringList texts;
        for (int col = 0; col < list->columnCount(); ++col)
            texts << list->topLevelItem(line)->text(col);
        lines << texts;
    }
    return lines;
}

// The text the list shows where it has no line; empty when it shows none.
QString EmptyLine(const HistoryWindow& window)
{
    // The label lies over the list's viewport. One that exists but is hidden counts as no text, so
    // a list that has lines must give an empty result here.
    for (const QLabel* label : HistoryList(window)->viewport()->findChildren<QLabel*>())
        if (label->isVisible())
            return label->text();
    return {};
}

// -1 when the list has no current line, as an invalid index has that row.
int CurrentLine(const HistoryWindow& window)
{
    return HistoryList(window)->currentIndex().row();
}

QPushButton* HistoryButton(const HistoryWindow& window, const QString& name)
{
    return window.findChild<QPushButton*>(name);
}

// Compares the whole caption with its mnemonic, as in "はい(&Y)"; null when the box has no such
// button.
QPushButton* Button(QMessageBox& box, const QString& text)
{
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == text)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

// Answers every message box while it lives with the action, which must close it, and notes
// what each box showed.
class BoxAnswers {
public:
    using Action = std::function<void(QMessageBox&)>;

    // The object must exist before the box opens, since Show() does not return until the box has
    // closed. It goes on answering until its scope ends, so a test that needs another answer later
    // ends this scope first.
    explicit BoxAnswers(Action action)
        : answers_([this, action = std::move(action)](QMessageBox& box) {
              // Noted before the action runs: the action closes the box, and what it showed could
              // no longer be read then.
              seen << Seen(box);
              action(box);
          })
    {
    }

    // Answers every box with the button of that text.
    static Action Click(const QString& text)
    {
        // The text is captured by value, as the returned action lives on after the argument of
        // Click() is gone.
        return [text](QMessageBox& box) {
            QPushButton* button = Button(box, text);
            // A failed QVERIFY2 leaves just this lambda. It records the failure and skips the
            // click on a null button, and the test itself goes on.
            QVERIFY2(button, qPrintable("no button " + text + " on " + box.text()));
            button->click();
        };
    }

    // One entry a box, in the order they appeared. Many tests expect it to be empty, which says
    // that no question was asked.
    QList<SeenBox> seen;

private:
    static SeenBox Seen(const QMessageBox& box)
    {
        // The initialisers follow the order of SeenBox's fields. The last three start empty and
        // are filled below from what the box has; the error box, for one, leaves the default
        // button empty.
        SeenBox record{box.windowTitle(), BoxText(box), box.icon(), {}, {}, {}};
        for (QAbstractButton* button : box.buttons())
            record.buttons << button->text();
        if (auto* focused = qobject_cast<QAbstractButton*>(box.focusWidget()))
            record.focused = focused->text();
        if (box.defaultButton())
            record.defaultButton = box.defaultButton()->text();
        return record;
    }

    // Its handler holds this and writes to seen. Declared after seen, it starts when the list
    // already exists and is destroyed while the list still does.
    ModalAnswers<QMessageBox> answers_;
};

// A window system gives a window its activation back when a box over it closes; the offscreen
// platform leaves that to the program.
bool ActiveAgain(QWidget& window)
{
    // Keys sent through KeyToFocus need an active window, so tests that go on typing after a box
    // has closed call this first. The result is false when the window does not become active in
    // time.
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// The key goes to whichever widget has the focus at this moment, so it follows an editor that has
// opened or a history window that has come up, just as a real key would. There must be a focus
// widget when it is called.
void KeyToFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// The windows of the program that exist now, shown or not, other than the main window and
// what belongs to it (its menus): their class names.
QStringList OtherWindows(const QWidget& mainWindow)
{
    QStringList others;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const QWidget* owner = window;
        // A menu is a top-level widget too, but its chain of parents ends at the main window.
        // Climbing to the end of that chain is what keeps the main window's own menus out of the
        // result.
        while (owner->parentWidget())
            owner = owner->parentWidget();
        if (owner != &mainWindow)
            others << QString::fromLatin1(window->metaObject()->className());
    }
    // topLevelWidgets() promises no order; sorting makes the list comparable with a fixed one.
    others.sort();
    return others;
}

// The one window of that type, shown or not; none when there is none or there are several.
template <class Window>
Window* OnlyWindowOf()
{
    const QList<Window*> found = WindowsOf<Window>();
    return found.size() == 1 ? found.first() : nullptr;
}

}  // namespace

// Each test gets a game installed in a throwaway Wine prefix, the program's folder beside
// it with the slots that the test puts there, and a main window over a real SlotKeeper.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<GameAndSlots> game_;
    std::unique_ptr<ProgramWindows> program_;
    // This and the two pointers below are borrowed from program_: Open() sets them, and they hold
    // as long as that ProgramWindows does.
    SlotKeeper* keeper_ = nullptr;
    MainWindow* form_ = nullptr;
    SlotGrid* grid_ = nullptr;

    std::string GameLog() const { return game_->temp.Path() + "/game.log"; }
    // The stand-in game told to wait "until" this file exists goes on once it is there.
    std::string GoOn() const { return game_->temp.Path() + "/go"; }
    // Called from a timer while the start is still waiting for the game; without the file a script
    // with "until=" would keep the game running and the test waiting.
    void LetTheGameQuit() const { WriteFile(GoOn(), ""); }

    // The script is a list of steps divided by semicolons: "save=new;quit" makes the game write a
    // save and end. Both variables are set before the launch; setting the script variable again
    // changes what the next launch does.
    void InstallStandInGame(const char* script)
    {
        game_->InstallStandInGame();
        game_->variables.Set("VARDO_QUIL_SCRIPT", script);
        game_->variables.Set("VARDO_QUIL_LOG", GameLog());
    }

    // Makes the windows over the test's folders, starts and shows the form, and reports whether
    // all of it worked, so callers wrap it in QVERIFY. Slots and QUILPIK.INI have to be in place
    // before the call. A test that opens twice resets program_ in between, as otherwise the new
    // ProgramWindows would be made while the old one still exists.
    bool Open()
    {
        program_ = std::make_unique<ProgramWindows>();
        ProgramWindows::OverKeeper& windows = program_->Open();
        keeper_ = &windows.keeper;
        form_ = &windows.mainWindow;
        grid_ = form_->findChild<SlotGrid*>(QStringLiteral("SG1"));
        const bool created = form_->Start(game_->appDir + "QUILPIK");
        form_->show();
        // The order matters: the grid must have been found, and the focus is asked for once the
        // window is active, because before that no widget need have it.
        return created && grid_ && QTest::qWaitForWindowActive(form_) &&
               QApplication::focusWidget() == grid_;
    }

    // The grid's model must be the SlotTableModel itself; with a proxy model in between the cast
    // would give null.
    SlotTableModel& Slots() const { return *qobject_cast<SlotTableModel*>(grid_->model()); }
    QModelIndex Cell(int slot, int col) const { return Slots().Cell(slot, SlotTableModel::Column(col)); }
    // What the slot's cell in the column shows.
    QString Shown(int slot, int col) const { return Cell(slot, col).data().toString(); }

    // In the viewport's coordinates, so mouse events at this point go to grid_->viewport();
    // another target needs the point mapped first, as rowMenu does.
    QPoint CellCentre(int slot, int col) const
    {
        return grid_->visualRect(Cell(slot, col)).center();
    }

    // The grid's header row, in which the column's title is.
    QWidget* HeaderRow() const { return grid_->horizontalHeader()->viewport(); }
    // Column 1 starts after the 15 pixels of the number column and is 106 wide, so its centre is
    // at x = 15 + 53 = 68, and y is 8 in a header 16 high.
    QPoint HeaderCentre(int col) const
    {
        const QHeaderView* header = grid_->horizontalHeader();
        return {header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2};
    }

    void PressHeader(int col, Qt::MouseButton button = Qt::LeftButton)
    {
        // A move with no button held, so the header takes it as the pointer arriving and not as a
        // drag.
        QMouseEvent move(QEvent::MouseMove, HeaderCentre(col), HeaderRow()->mapToGlobal(HeaderCentre(col)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(HeaderRow(), &move);
        QTest::mouseClick(HeaderRow(), button, Qt::NoModifier, HeaderCentre(col));
    }

    // Sent straight to the grid: the offscreen platform moves no pointer.
    void MoveMouse(const QPoint& to)
    {
        QMouseEvent move(QEvent::MouseMove, to, grid_->viewport()->mapToGlobal(to), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid_->viewport(), &move);
    }

    // A mouse that moves onto the cell first, as a real one does.
    void Press(int slot, int col, Qt::MouseButton button = Qt::LeftButton)
    {
        MoveMouse(CellCentre(slot, col));
        QTest::mouseClick(grid_->viewport(), button, Qt::NoModifier, CellCentre(slot, col));
    }

    // A real double-click begins with an ordinary click, which makes the cell current; the
    // double-click event then meets the grid in that state.
    void DoubleClick(int slot, int col)
    {
        Press(slot, col);
        QTest::mouseDClick(grid_->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(slot, col));
    }

    // Null when no editor is open. It looks at the current cell alone, so an editor counts here as
    // long as the current cell has not moved away from it.
    QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(grid_->indexWidget(grid_->currentIndex())); }

    SlotCell Current() const { return {grid_->CurrentSlot(), grid_->CurrentColumn()}; }

    // The history window that opens while open() runs, handed to check() once it is active
    // (on Windows that comes a moment after it shows), which closes it; false when none
    // opened. A check that fails leaves it to be closed here.
    bool InHistory(const std::function<void()>& open, const std::function<void(HistoryWindow&)>& check)
    {
        // Set up before open() runs, because open() comes back when the window has closed: the
        // check runs inside that call.
        ModalAnswers<HistoryWindow> answers(
            [&](HistoryWindow& window) {
                if (QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }))
                    check(window);
                else
                    QTest::qFail("the history window did not become active", __FILE__, __LINE__);
                // A QVERIFY that fails in check() leaves just that function, with the window still
                // open. Without this reject() the call of open() would not return and the test
                // would hang.
                if (window.isVisible() && QTest::currentTestFailed())
                    window.reject();
            },
            Showings::NextOnly);
        open();
        return answers.Answered() == 1;
    }

    // A save time as the grid draws it in a cell of that size (the keeper's times are in the
    // format of the user's locale).
    QImage DrawnSaveTime(const QString& time, const QSize& size) const
    {
        // A model of one row that holds nothing but the time, so that any time text can be drawn
        // whatever the slots contain.
        QStandardItemModel texts(1, SlotTableModel::ColumnCount);
        texts.setData(texts.index(0, SlotTableModel::SaveTimeCol), time);
        QStyleOptionViewItem option = grid_->CellOption();
        option.rect = QRect(QPoint(0, 0), size);
        // The image starts with undefined pixels. Comparing it with a filled picture therefore
        // also requires that the delegate paints every pixel of its cell.
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        grid_->itemDelegate()->paint(&painter, option, texts.index(0, SlotTableModel::SaveTimeCol));
        return image;
    }

    // Ctrl+H in the grid, on the row of the current cell.
    bool InHistoryOf(int row, const std::function<void(HistoryWindow&)>& check)
    {
        // A box or a window may have closed just before, and Ctrl+H needs a focus widget. The
        // false result then reads in the caller as a history that did not open.
        if (!ActiveAgain(*form_))
            return false;
        // Pressed just when another row is current: a press on a cell that is current already
        // would open its editor, as editor_data shows.
        if (grid_->CurrentSlot() != row)
            Press(row, 1);
        return InHistory([] { KeyToFocus(Qt::Key_H, Qt::ControlModifier); }, check);
    }

    // Copies a slot and pastes it over another, as the keys do.
    void CopyOver(int from, int to)
    {
        // Column 0 selects the whole row, which copying and pasting need. Afterwards the target
        // row is the selected one, so a Delete that follows acts on it. Pasting over an occupied
        // slot asks nothing and sends the old save to the history, so each such call adds one
        // version there.
        Press(from, 0);
        KeyToFocus(Qt::Key_C, Qt::ControlModifier);
        Press(to, 0);
        KeyToFocus(Qt::Key_V, Qt::ControlModifier);
    }

private slots:
    void initTestCase()
    {
        // Once for the whole run and before any window is made; sizes, widths and pictures in the
        // tests below depend on this font.
        MessageBoxes::SetWindowFont();
    }

    void init()
    {
        game_ = std::make_unique<GameAndSlots>();
        // The program's folder has to exist before Open(), as some tests write QUILPIK.INI into it
        // first.
        fs::create_directories(FsPath(game_->appDir));
    }

    void cleanup()
    {
        // The windows go first, while the files and variables that they work with still exist;
        // game_ takes the folders away last.
        program_.reset();
        grid_ = nullptr;
        game_.reset();
    }

    // The title is the file's name up to its first dot, with the first character kept and the rest
    // in lower case: QUILPIK.EXE gives QUILPIK and then Quilpik.
    void applicationTitle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("Linux executable") << "/opt/quil/QUILPIK" << "Quilpik";
        QTest::newRow("Windows executable") << "C:/Tools/QUILPIK.EXE" << "Quilpik";
        // The dot in the folder's name does not count; of QuilPIK.tar.gz the part QuilPIK is left.
        QTest::newRow("cut at the first dot") << "/x.y/QuilPIK.tar.gz" << "Quilpik";
        QTest::newRow("first character left as it is") << "/bin/ui_MainWindow_tests" << "ui_mainwindow_tests";
    }

    void applicationTitle()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(MessageBoxes::ApplicationTitle(path), title);
    }

    // Each row names a kind of box, what it must show, one key, whether that key closes the box
    // and what Show() then returns. The answer is true in a single row, Enter on the confirmation
    // whose default is Yes.
    void messageBoxes_data()
    {
        QTest::addColumn<MessageBoxes::Kind>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("defaultButton");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keyCloses");
        QTest::addColumn<bool>("answer");

        // A plain box is titled with the running program, which here is the test's own executable,
        // so the expected title is worked out from its path.
        const QString plainTitle = MessageBoxes::ApplicationTitle(QCoreApplication::applicationFilePath());
        const QStringList yesNo = {QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")};
        QTest::newRow("error, Enter presses its one button")
            << MessageBoxes::Kind::Error << "エラー" << QMessageBox::Critical << QStringList{"中止(&A)"} << ""
            << "中止(&A)" << int(Qt::Key_Return) << true << false;
        // The one row whose key leaves the box open; the test then closes it with its button, and
        // the answer is false all the same.
        QTest::newRow("error, Esc does nothing")
            << MessageBoxes::Kind::Error << "エラー" << QMessageBox::Critical << QStringList{"中止(&A)"} << ""
            << "中止(&A)" << int(Qt::Key_Escape) << false << false;
        QTest::newRow("confirmation, Enter says yes")
            << MessageBoxes::Kind::Confirmation << "確認" << QMessageBox::Question << yesNo << "はい(&Y)"
            << "はい(&Y)" << int(Qt::Key_Return) << true << true;
        QTest::newRow("confirmation, Esc says no")
            << MessageBoxes::Kind::Confirmation << "確認" << QMessageBox::Question << yesNo << "はい(&Y)"
            << "はい(&Y)" << int(Qt::Key_Escape) << true << false;
        // The kind differs from the plain confirmation in its default button and its focus, so the
        // same Enter gives the opposite answer.
        QTest::newRow("confirmation with No by default, Enter says no")
            << MessageBoxes::Kind::ConfirmationDefaultNo << "確認" << QMessageBox::Question << yesNo << "いいえ(&N)"
            << "いいえ(&N)" << int(Qt::Key_Return) << true << false;
        QTest::newRow("information, Esc closes")
            << MessageBoxes::Kind::Information << "情報" << QMessageBox::Information << QStringList{"OK"} << "OK"
            << "OK" << int(Qt::Key_Escape) << true << false;
        QTest::newRow("plain, titled with the program")
            << MessageBoxes::Kind::Plain << plainTitle << QMessageBox::NoIcon << QStringList{"OK"} << "OK" << "OK"
            << int(Qt::Key_Escape) << true << false;
    }

    void messageBoxes()
    {
        QFETCH(MessageBoxes::Kind, kind);
        QFETCH(QString, title);
        QFETCH(QMessageBox::Icon, icon);
        QFETCH(QStringList, buttons);
        QFETCH(QString, defaultButton);
        QFETCH(QString, focused);
        QFETCH(int, key);
        QFETCH(bool, keyCloses);
        QFETCH(bool, answer);

        // Markup, a backslash and line breaks in one text: all of it has to come out as it was
        // given, which would fail if the box took the text as rich text.
        const QString text = QStringLiteral("<b>C:\\Sets</b>\n\n上書きしますか？");
        bool closedByKey = false;
        // Both start with a value other than the expected one, so the comparisons fail if the
        // watcher was never called.
        Qt::TextFormat format = Qt::RichText;
        Qt::WindowModality modality = Qt::NonModal;
        BoxAnswers watcher([&](QMessageBox& box) {
            format = box.textFormat();
            modality = box.windowModality();
            // The key may close the box and destroy it. The guarded pointer turns null then, so
            // the box is asked whether it is visible just when it still exists.
            QPointer<QMessageBox> alive(&box);
            // Goes to the button that has the focus, as a real key does, and to the box itself
            // when none has it.
            QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key(key));
            closedByKey = !alive || !box.isVisible();
            // A box that ignored its key still has to be closed, or Show() would not return.
            if (!closedByKey)
                Button(box, buttons.first())->click();
        });
        const bool result = MessageBoxes::Show(kind, text);

        QCOMPARE(watcher.seen.size(), 1);
        const SeenBox& seen = watcher.seen.first();
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.text, text);
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(modality, Qt::ApplicationModal);
        QCOMPARE(seen.icon, icon);
        QCOMPARE(seen.buttons, buttons);
        QCOMPARE(seen.defaultButton, defaultButton);
        QCOMPARE(seen.focused, focused);
        QCOMPARE(closedByKey, keyCloses);
        QCOMPARE(result, answer);
    }

    // A long path with no space in it wraps inside the box, which stays on the screen.
    void longPathsWrapInsideTheBox()
    {
        // The repeated part has 30 characters, so eight of them make 240 without a space; wrapping
        // at words alone could not break the path.
        const QString path = QStringLiteral("/home/player/") + QStringLiteral("a_folder_name_without_a_space_").repeated(8) +
                             QStringLiteral("/3/Vardsave.dat");
        const QString text = QStringLiteral("セーブファイル 3番を削除できませんでした。\n") + path +
                             QStringLiteral(" を削除できませんでした。");
        bool fits = false;
        QString shown;
        BoxAnswers watcher([&](QMessageBox& box) {
            // The object name that Qt gives to the label with a message box's text.
            auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            const QRect screen = box.screen()->availableGeometry();
            // Three things at once: the box with its frame is on the screen, the label is as high
            // as its wrapped text needs at this width, and no line of that text is wider than the
            // label.
            fits = label && screen.contains(box.frameGeometry()) &&
                   label->heightForWidth(label->width()) <= label->height() &&
                   label->fontMetrics().boundingRect(label->rect(), Qt::TextWordWrap, label->text()).width() <=
                       label->width();
            shown = BoxText(box);
            Button(box, QStringLiteral("OK"))->click();
        });
        MessageBoxes::Show(MessageBoxes::Kind::Information, text);
        QVERIFY(fits);
        QCOMPARE(shown, text);
    }

    void closingAConfirmationSaysNo()
    {
        // Closes the box without pressing a button, as the title bar does; a confirmation whose
        // default is Yes must still answer No.
        BoxAnswers watcher([](QMessageBox& box) { box.close(); });
        QVERIFY(!MessageBoxes::Show(MessageBoxes::Kind::Confirmation, QStringLiteral("消しますか？")));
        QCOMPARE(watcher.seen.size(), 1);
    }

    void windowFontIsJapaneseGothicAt12Pixels()
    {
        // QFontInfo tells the font that was really found and not the one asked for, so the test
        // also fails where none of these families is installed.
        const QFontInfo info(QApplication::font());
        QCOMPARE(info.pixelSize(), 12);
        const QStringList gothic = {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                                    QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")};
        QVERIFY2(gothic.contains(info.family()), qPrintable(info.family()));
    }

    void windowLayout()
    {
        QVERIFY(Open());
        QCOMPARE(form_->windowTitle(), QStringLiteral("Vardo Quil セーブファイル選択"));
        QCOMPARE(form_->centralWidget()->size(), QSize(523, 265));
        // Equal minimum and maximum sizes are what makes the window fixed; the flags below then
        // also rule out minimising and maximising.
        QCOMPARE(form_->minimumSize(), form_->maximumSize());
        QVERIFY(!(form_->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(form_->windowFlags() & Qt::WindowCloseButtonHint);

        // Each rectangle is x, y, width and height. From the top: the group ends at 4 + 57 = 61,
        // the grid runs from 69 to 217 and the buttons from 225 to 255, inside a central widget
        // 265 high.
        const QList<std::pair<QString, QRect>> places = {
            {"Bevel1", {0, 0, 521, 2}},      {"GroupBox1", {13, 4, 497, 57}}, {"SG1", {13, 69, 497, 148}},
            {widget_names::StartButton, {88, 225, 145, 30}}, {widget_names::ExitButton, {296, 225, 145, 30}},
        };
        for (const auto& [name, rect] : places) {
            auto* widget = form_->findChild<QWidget*>(name);
            QVERIFY2(widget, qPrintable(name));
            QCOMPARE(widget->geometry(), rect);
        }

        // Every text fits where it stands.
        CheckLayoutRules(*form_);
        // CheckLayoutRules reports through QVERIFY2, which leaves that function and not this one,
        // so its failure has to be asked for here.
        if (QTest::currentTestFailed())
            return;
        auto* group = form_->findChild<QGroupBox*>(QStringLiteral("GroupBox1"));
        for (const char* name : {"Label1", "Label2"}) {
            auto* label = group->findChild<QLabel*>(name);
            QVERIFY(label);
            // The text as the label would like to show it must end at least 2 pixels before the
            // group's right edge, and below likewise before its bottom edge.
            QVERIFY2(label->x() + label->sizeHint().width() <= group->width() - 2, name);
            QVERIFY(label->y() + label->sizeHint().height() <= group->height() - 2);
        }
        QVERIFY(group->findChild<QLabel*>(QStringLiteral("Label1"))->font().bold());
        for (const QString& name : {widget_names::StartButton, widget_names::ExitButton}) {
            auto* button = form_->findChild<QPushButton*>(name);
            QVERIFY(button->font().bold());
            QVERIFY(!button->icon().isNull());
            QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(name));
        }
        QCOMPARE(form_->findChild<QPushButton*>(widget_names::StartButton)->text(), QStringLiteral("Quilの世界に入る"));
        QCOMPARE(form_->findChild<QPushButton*>(widget_names::ExitButton)->text(), QStringLiteral("現実に帰る"));

        // Tab order: the grid, then the two buttons; Tab inside the grid stays there.
        auto* start = form_->findChild<QPushButton*>(widget_names::StartButton);
        auto* exit = form_->findChild<QPushButton*>(widget_names::ExitButton);
        // Each direction starts again from the start button: Tab must reach the exit button,
        // Shift+Tab the grid.
        start->setFocus();
        KeyToFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), exit);
        start->setFocus();
        KeyToFocus(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), grid_);
        KeyToFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), grid_);

        const QList<std::pair<QString, QString>> items = {
            {"File1", "ﾌｧｲﾙ(&F)"},
            {"Help1", "ﾍﾙﾌﾟ(&H)"},
        };
        for (const auto& [name, caption] : items)
            QCOMPARE(form_->findChild<QMenu*>(name)->title(), caption);
        const QList<std::pair<QString, QString>> actions = {
            {"Extract1", "ｾｰﾌﾞﾌｧｲﾙｾｯﾄの書き出し(&E)..."},
            {"Include1", "ｾｰﾌﾞﾌｧｲﾙｾｯﾄの取り込み(&I)..."},
            {"Exit1", "終了(&X)"},
            {"About1", "ﾊﾞｰｼﾞｮﾝ情報(&A)..."},
        };
        for (const auto& [name, caption] : actions)
            QCOMPARE(form_->findChild<QAction*>(name)->text(), caption);
    }

    // The start-up makes the main window alone; each other window waits for its first use.
    void onlyTheMainWindowIsMadeAtStart()
    {
        game_->PutSlot(1, "one", SavedAt(0));
        QVERIFY(Open());
        QCOMPARE(OtherWindows(*form_), QStringList());
    }

    void menuWindowsAreMadeOnFirstUseAndKept_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::newRow("export chooser") << "Extract1" << "ExportChooser";
        QTest::newRow("import chooser") << "Include1" << "ImportChooser";
        QTest::newRow("About box") << "About1" << "AboutBox";
    }

    // A menu command makes its window when it first opens it, and no other; the second time
    // it opens the same window, a chooser still on the folder chosen the first time.
    void menuWindowsAreMadeOnFirstUseAndKept()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        // Without a save the export command is disabled, and triggering it would open nothing.
        game_->PutSlot(1, "one", SavedAt(0));
        const std::string chosen = game_->temp / "sets/mine";
        fs::create_directories(FsPath(chosen));
        QVERIFY(Open());

        // What one showing of a window looked like on opening. For the About box the two fields
        // about the choice keep their first values, as it has no folder tree.
        struct Showing {
            QDialog* dialog;
            QString chosenBefore;
            bool choiceShown;
        };
        QList<Showing> showings;
        // Each showing is noted before anything is chosen in it, so the first one tells the state
        // of a new window and the second what was left from the first.
        ModalAnswers<QDialog> answers([&](QDialog& dialog) {
            Showing showing{&dialog, {}, false};
            if (auto* chooser = qobject_cast<FolderChooser*>(&dialog)) {
                const FolderTree& tree = *Child<FolderTree>(*chooser, "FTVEx1");
                showing.chosenBefore = Q(chooser->ChosenFolder);
                // The tree must stand on the folder and have its parent unfolded; an item inside a
                // folded folder would not be seen.
                showing.choiceShown = tree.currentIndex().data().toString() == QStringLiteral("mine") &&
                                      tree.isExpanded(tree.currentIndex().parent());
                Child<FolderTree>(*chooser, "FTVEx1")->SelectFolder(chosen);
            }
            showings << showing;
            // Cancelled both times, and the folder chosen must be there all the same at the second
            // opening.
            dialog.reject();
        });

        auto* action = form_->findChild<QAction*>(command);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QCOMPARE(OtherWindows(*form_), QStringList{window});
        action->trigger();
        QCOMPARE(OtherWindows(*form_), QStringList{window});

        QCOMPARE(showings.size(), 2);
        QCOMPARE(QString::fromLatin1(showings[0].dialog->metaObject()->className()), window);
        // The same address both times: the command opened the window it had and did not make
        // another.
        QCOMPARE(showings[1].dialog, showings[0].dialog);
        if (qobject_cast<FolderChooser*>(showings[0].dialog)) {
            QCOMPARE(showings[0].chosenBefore, QString());
            QCOMPARE(showings[1].chosenBefore, Q(chosen));
            QVERIFY(showings[1].choiceShown);
        }
    }

    // The Help menu's how-to, beside the About box's item, opened with F1 wherever the focus
    // is in the main window: one page from the program's resources, read-only, that Esc
    // closes; the window is made for each opening and gone after it.
    void howToOpensWithF1OrFromTheHelpMenu_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("F1 in the grid") << "grid";
        QTest::newRow("F1 on the start button") << "button";
        QTest::newRow("the Help menu's item") << "menu";
    }

    void howToOpensWithF1OrFromTheHelpMenu()
    {
        QFETCH(QString, way);
        QVERIFY(Open());
        // The action is the same for all three ways; the F1 rows reach it by its shortcut from the
        // widget that has the focus.
        auto* howTo = form_->findChild<QAction*>(QStringLiteral("HowTo"));
        QVERIFY(howTo);
        QCOMPARE(howTo->text(), QStringLiteral("使い方(&U)..."));
        QCOMPARE(howTo->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(form_->findChild<QMenu*>(QStringLiteral("Help1"))->actions(),
                 (QList<QAction*>{howTo, form_->findChild<QAction*>(QStringLiteral("About1"))}));

        QString title;
        QString page;
        bool readOnly = false;
        bool modal = false;
        // The window exists just while it is open, so everything about it is read in here and
        // compared afterwards.
        ModalAnswers<HowToWindow> answers([&](HowToWindow& window) {
            title = window.windowTitle();
            modal = window.isModal();
            const auto* browser = Child<QTextBrowser>(window, "HowToPage");
            page = browser->toPlainText();
            readOnly = browser->isReadOnly() && !browser->openExternalLinks() && !browser->openLinks();
            CheckLayoutRules(window);
            QTest::keyClick(&window, Qt::Key_Escape);
        });
        if (way == "menu") {
            howTo->trigger();
        } else {
            if (way == "button")
                form_->findChild<QPushButton*>(widget_names::StartButton)->setFocus();
            KeyToFocus(Qt::Key_F1);
        }
        QCOMPARE(answers.Answered(), 1);
        QCOMPARE(title, QStringLiteral("使い方"));
        QVERIFY(modal);
        QVERIFY(readOnly);
        QVERIFY2(page.contains(QStringLiteral("「Quilの世界に入る」を押します")), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("Ctrl+H")));
        // Waits because a window may be deleted a turn of the event loop after it has closed.
        QTRY_COMPARE(OtherWindows(*form_), QStringList());
    }

    void gridShape()
    {
        // Slot 2 has a save and slot 1 has none, so the test sees both the save time and the mark
        // of an empty slot.
        game_->PutSlot(2, "two", SavedAt(0));
        QVERIFY(Open());
        const QStringList header = {"", "プレーヤ名", "保存時刻", "コメント"};
        for (int col = 0; col < 4; ++col)
            QCOMPARE(grid_->model()->headerData(col, Qt::Horizontal).toString(), header[col]);
        // The number column shows full-width digits: row 1 takes the character at 0 and row 8 the
        // one at 7.
        const QString digits = QStringLiteral("１２３４５６７８");
        for (int row = 1; row <= 8; ++row)
            QCOMPARE(Shown(row, 0), QString(digits[row - 1]));
        QCOMPARE(Shown(1, 1), QStringLiteral("（空き）"));
        QCOMPARE(Shown(2, 2), Q(SaveTimeText(game_->SlotFile(2), keeper_->TimeFormat())));

        // The cells' inside widths and height, each cell with its grid line, fill the inside of
        // the grid, within its frame, exactly.
        const int widths[] = {14, 105, 95, 275};
        const int height = 15;
        const int line = 1;
        // Adds up to 15 + 106 + 96 + 276 = 493. The rows make 8 * 16 = 128 and the header 16 more,
        // together 144; the grid's 497 by 148 in windowLayout leaves 2 pixels of frame on each
        // side.
        int inside = 0;
        for (int col = 0; col < 4; ++col) {
            QCOMPARE(grid_->columnWidth(col), widths[col] + line);
            inside += widths[col] + line;
        }
        // The header row above the eight slots' rows.
        const QHeaderView* headerRow = grid_->horizontalHeader();
        QCOMPARE(headerRow->height(), height + line);
        for (int row = 0; row < 8; ++row)
            QCOMPARE(grid_->rowHeight(row), height + line);
        QCOMPARE(grid_->viewport()->size(), QSize(inside, 8 * (height + line)));
        QCOMPARE(grid_->viewport()->geometry().top(), headerRow->geometry().bottom() + 1);
        // Header and rows together cover the inside of the frame, so there is neither an empty
        // strip nor a part that would need scrolling.
        QCOMPARE(headerRow->geometry().united(grid_->viewport()->geometry()), grid_->contentsRect());
        QVERIFY(!grid_->horizontalScrollBar()->isVisible());
        QVERIFY(!grid_->verticalScrollBar()->isVisible());
        QCOMPARE(Current(), SlotCell(1, 1));
    }

    // A save time in a 12-hour format ("2026/12/16 12:42 PM") is wider than its column: it is
    // shortened to fit, never cut off at the column's edge.
    void aLongSaveTimeIsShortenedToFit()
    {
        QVERIFY(Open());
        const int col = SlotTableModel::SaveTimeCol;
        const QString time = QStringLiteral("2026/12/16 12:42 PM");
        const QImage narrow = DrawnSaveTime(time, grid_->visualRect(Cell(3, col)).size());
        // Makes sure that the test tests something: with a font in which the time fits its column
        // nothing would be shortened.
        QVERIFY2(grid_->fontMetrics().horizontalAdvance(time) > narrow.width(), "the time fits as it is");
        // The same text in a cell wide enough to show it whole, as the picture to compare the
        // narrow cell with.
        const QImage wide = DrawnSaveTime(time, QSize(300, narrow.height()));
        QVERIFY(wide.width() > narrow.width());
        // Cut off, the narrow cell would show the left part of the wide one, pixel for pixel,
        // and a letter would run into its right edge.
        QVERIFY(narrow != wide.copy(0, 0, narrow.width(), narrow.height()));
        // True when a dark pixel, with a grey value below 128, lies in the columns from fromX up
        // to but not including toX.
        const auto ink = [&](int fromX, int toX) {
            for (int x = fromX; x < toX; ++x)
                for (int y = 0; y < narrow.height(); ++y)
                    if (qGray(narrow.pixel(x, y)) < 128)
                        return true;
            return false;
        };
        // For a cell 95 pixels wide this looks at columns 83 to 93 and the next line at column 94.
        // The first must have ink, so the text was not shortened more than needed; the last must
        // have none, so no letter runs into the edge.
        QVERIFY2(ink(narrow.width() * 7 / 8, narrow.width() - 1), "the time does not fill its column");
        QVERIFY2(!ink(narrow.width() - 1, narrow.width()), "the time is cut off at the column's edge");
    }

    void aSaveTimeIsDrawnAtTheFontsOwnWidth_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("timeOfDay");
        QTest::newRow("8:08 PM") << "2028/08/08 8:08 PM" << "8:08";
        QTest::newRow("12:00 PM") << "2027/10/10 12:00 PM" << "12:00";
        QTest::newRow("24-hour") << "2024/05/06 09:05" << "09:05";
    }

    // A time too wide for its column is drawn shortened, as the font draws it, never squeezed
    // (at 96 DPI a squeezed 8 reads as 3, and a space goes); its hour and minutes show whole.
    void aSaveTimeIsDrawnAtTheFontsOwnWidth()
    {
        QFETCH(QString, time);
        QFETCH(QString, timeOfDay);
        QVERIFY(Open());
        const QSize cell = grid_->visualRect(Cell(3, SlotTableModel::SaveTimeCol)).size();
        // The width left for the text: the cell's less the indent at its left and one free pixel
        // at its right, the one the test above wants without ink.
        const int room = cell.width() - SlotGrid::TextIndent - 1;
        const QString shown = FittedSaveTime(time, grid_->fontMetrics(), room);
        QVERIFY(grid_->fontMetrics().horizontalAdvance(shown) <= room);
        // The shortening may take from the rest of the text, but a time of day such as 12:00 has
        // to survive it whole.
        QVERIFY2(shown.contains(timeOfDay), qPrintable(shown));

        // The expected picture, painted here without the delegate: the grid's base colour, font
        // and text colour with the fitted text at the indent. It has the same format as
        // DrawnSaveTime's image, so that the two can be compared pixel by pixel.
        QImage plain(cell, QImage::Format_RGB32);
        plain.fill(grid_->palette().color(QPalette::Base));
        QPainter painter(&plain);
        painter.setFont(grid_->font());
        painter.setPen(grid_->palette().color(QPalette::Text));
        painter.drawText(QRect(QPoint(SlotGrid::TextIndent, 0), cell - QSize(SlotGrid::TextIndent, 0)),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        // Painting has to be finished before the image is compared.
        painter.end();
        QCOMPARE(DrawnSaveTime(time, cell), plain);
    }

    void exportFollowsTheSlots()
    {
        QVERIFY(Open());
        auto* extract = form_->findChild<QAction*>(QStringLiteral("Extract1"));
        // An export needs at least one save, an import does not, so with eight empty slots just
        // the second command is on.
        QVERIFY(!extract->isEnabled());
        QVERIFY(form_->findChild<QAction*>(QStringLiteral("Include1"))->isEnabled());
        // Closes the first program before the slot is put on disk; the second Open() then finds it
        // there at its start.
        program_.reset();

        game_->PutSlot(3, "three", SavedAt(0));
        QVERIFY(Open());
        extract = form_->findChild<QAction*>(QStringLiteral("Extract1"));
        QVERIFY(extract->isEnabled());
        Press(3, 0);
        BoxAnswers watcher(BoxAnswers::Click(QStringLiteral("はい(&Y)")));
        KeyToFocus(Qt::Key_Delete);
        QCOMPARE(watcher.seen.size(), 1);
        // The same action without another opening: the delete of the last save has to switch it
        // off at once.
        QVERIFY(!extract->isEnabled());
    }

    void startButtonRightAfterStartLaunchesSlot1()
    {
        game_->PutSlot(1, "first", SavedAt(0));
        game_->PutSlot(2, "second", SavedAt(1));
        InstallStandInGame("quit");
        QVERIFY(Open());
        // click() comes back when the game has ended, so the log can be read in the next line
        // without waiting.
        form_->findChild<QPushButton*>(widget_names::StartButton)->click();
        QCOMPARE(ReadFile(GameLog()), std::string("start first\nquit\n"));
        // After the game the save is back in its slot, and none is left behind in the game's own
        // folder.
        QVERIFY(!platform::FileExists(game_->GameSave()));
    }

    void headerPressChangesNothing()
    {
        game_->PutSlot(4, "four", SavedAt(0));
        QVERIFY(Open());
        Press(4, 2);
        // The whole selection is kept, not just the current cell, as a press on the header could
        // select a column and leave the current cell alone.
        const QItemSelection before = grid_->selectionModel()->selection();
        // No box is expected. The watcher makes one that comes up all the same close and be
        // counted, where it would otherwise block the test.
        BoxAnswers watcher(BoxAnswers::Click(QStringLiteral("いいえ(&N)")));
        for (int col = 0; col < 4; ++col)
            PressHeader(col);
        QCOMPARE(Current(), SlotCell(4, 2));
        QCOMPARE(grid_->selectionModel()->selection(), before);
        QTest::mouseDClick(HeaderRow(), Qt::LeftButton, Qt::NoModifier, HeaderCentre(1));
        QCOMPARE(watcher.seen.size(), 0);
        QCOMPARE(Current(), SlotCell(4, 2));
    }

    // Delete acts on a selected row, and a press selects one just in the number column; on other
    // cells the key must neither ask nor change anything.
    void deleteKey_data()
    {
        QTest::addColumn<int>("pressCol");
        QTest::addColumn<bool>("asks");
        QTest::newRow("number cell selects the row") << 0 << true;
        QTest::newRow("name cell selects one cell") << 1 << false;
        QTest::newRow("comment cell selects one cell") << 3 << false;
    }

    void deleteKey()
    {
        QFETCH(int, pressCol);
        QFETCH(bool, asks);
        game_->PutSlot(3, "three", SavedAt(0));
        QVERIFY(Open());
        Press(3, pressCol);
        BoxAnswers watcher(BoxAnswers::Click(QStringLiteral("いいえ(&N)")));
        KeyToFocus(Qt::Key_Delete);
        QCOMPARE(watcher.seen.size(), asks ? 1 : 0);
        if (asks)
            QCOMPARE(watcher.seen.first().text, QStringLiteral("セーブファイル 3番を消しますか？"));
        // Holds for each row: either no question came or it was answered with No.
        QVERIFY(platform::FileExists(game_->SlotFile(3)));
        QVERIFY(!Shown(3, 2).isEmpty());
        QVERIFY(!Editor());
    }

    void deleteAnsweredYesEmptiesTheRow()
    {
        game_->PutSlot(3, "three", SavedAt(0));
        QVERIFY(Open());
        Press(3, 0);
        // After Yes the row follows at once, without the slots being read again by a new start:
        // its name cell shows the mark of an empty slot and its time is blank.
        BoxAnswers watcher(BoxAnswers::Click(QStringLiteral("はい(&Y)")));
        KeyToFocus(Qt::Key_Delete);
        QVERIFY(!platform::FileExists(game_->SlotFile(3)));
        QCOMPARE(Shown(3, 1), QStringLiteral("（空き）"));
        QCOMPARE(Shown(3, 2), QString());
    }

    // Each row gives a start cell, whether typing edits it, and where a key then leads. Names and
    // comments of occupied slots can be edited; save times and empty slots cannot.
    void typing_data()
    {
        QTest::addColumn<SlotCell>("cell");
        QTest::addColumn<bool>("edits");
        QTest::addColumn<int>("moveKey");
        QTest::addColumn<SlotCell>("movedTo");
        // Tab passes over the number column: from the comment in column 3 it goes to column 1 of
        // the next row.
        QTest::newRow("comment of an occupied slot") << SlotCell(2, 3) << true << int(Qt::Key_Tab) << SlotCell(3, 1);
        QTest::newRow("name of an occupied slot") << SlotCell(2, 1) << true << int(Qt::Key_Down) << SlotCell(3, 1);
        QTest::newRow("save time") << SlotCell(2, 2) << false << int(Qt::Key_Tab) << SlotCell(2, 3);
        QTest::newRow("name of an empty slot") << SlotCell(5, 1) << false << int(Qt::Key_Down) << SlotCell(6, 1);
        QTest::newRow("comment of an empty slot") << SlotCell(5, 3) << false << int(Qt::Key_Left) << SlotCell(5, 2);
        QTest::newRow("Shift+Tab from the first cell wraps")
            << SlotCell(1, 1) << false << int(Qt::Key_Backtab) << SlotCell(8, 3);
        QTest::newRow("Tab from the last cell wraps") << SlotCell(8, 3) << false << int(Qt::Key_Tab) << SlotCell(1, 1);
        QTest::newRow("Up stops at the first row") << SlotCell(1, 2) << false << int(Qt::Key_Up) << SlotCell(1, 2);
        // Page Down from a cell that can be edited goes to the last slot in the same column. The
        // next two rows show that in cells that cannot be edited Page Down and End do nothing.
        QTest::newRow("Page Down ends an edit and moves") << SlotCell(2, 3) << true << int(Qt::Key_PageDown) << SlotCell(8, 3);
        QTest::newRow("Page Down is discarded in the save time")
            << SlotCell(2, 2) << false << int(Qt::Key_PageDown) << SlotCell(2, 2);
        QTest::newRow("End is discarded in an empty slot") << SlotCell(4, 1) << false << int(Qt::Key_End) << SlotCell(4, 1);
    }

    void typing()
    {
        QFETCH(SlotCell, cell);
        QFETCH(bool, edits);
        QFETCH(int, moveKey);
        QFETCH(SlotCell, movedTo);
        game_->PutSlot(2, "two", SavedAt(0));
        QVERIFY(Open());
        // Selects the cell without a press, so no mouse event plays a part in what opens the
        // editor.
        grid_->SelectCell(cell.first, cell.second);
        const QString before = Shown(cell.first, cell.second);

        Type(QStringLiteral("ab"));
        QCOMPARE(Shown(cell.first, cell.second), edits ? QStringLiteral("ab") : before);
        if (edits) {
            // Read before the move key ends the edit: the typed text has already reached the
            // keeper by then, not just the editor.
            const SlotRow& row = keeper_->Row(cell.first);
            QCOMPARE(Q(cell.second == 1 ? row.name : row.comment), QStringLiteral("ab"));
        }
        KeyToFocus(Qt::Key(moveKey));
        QVERIFY(!Editor());
        QCOMPARE(Current(), movedTo);
        QCOMPARE(QApplication::focusWidget(), grid_);
    }

    void editor_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        // "F2" "Enter" "BS" "Esc" stand for those keys, "click" for a press on the cell.
        QTest::newRow("a character replaces the text") << "" << "Z" << "Z";
        QTest::newRow("backspace opens it empty") << "BS" << "x" << "x";
        QTest::newRow("F2 puts the caret at the end") << "F2" << "x" << "Alicex";
        QTest::newRow("Enter opens it with the caret at the end") << "Enter" << "x" << "Alicex";
        QTest::newRow("a press on the current cell opens it") << "click" << "" << "Alice";
        // The comma parts the typed text from a following Esc. Esc closes the editor but keeps
        // what was typed, so Alice and xy give Alicexy.
        QTest::newRow("Esc undoes nothing") << "F2" << "xy,Esc" << "Alicexy";
        // The refused character is dropped by itself; the x typed after it still arrives.
        QTest::newRow("a character outside code page 932 is refused") << "F2" << "한x" << "Alicex";
        QTest::newRow("Japanese of code page 932 is taken") << "F2" << "表①" << "Alice表①";
    }

    void editor()
    {
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        game_->PutSlot(2, "two", SavedAt(0));
        // Section P2 holds the name and comment of slot 2; it is written before Open() so that the
        // start reads it.
        WriteFile(game_->appDir + "QUILPIK.INI", "[P2]\nName=Alice\n");
        QVERIFY(Open());
        Press(2, 1);
        // The first press makes the cell current without opening it; the click below, on a cell
        // that is current by then, does open it.
        QVERIFY(!Editor());

        if (keys == "F2")
            KeyToFocus(Qt::Key_F2);
        else if (keys == "Enter")
            KeyToFocus(Qt::Key_Return);
        else if (keys == "BS")
            KeyToFocus(Qt::Key_Backspace);
        else if (keys == "click")
            QTest::mouseClick(grid_->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(2, 1));
        // "xy,Esc" gives two steps and a text without a comma gives one. For the click row the one
        // step is empty, so nothing is typed and the press alone has opened the editor.
        const QStringList steps = typed.split(',');
        Type(steps.first());
        QVERIFY(Editor());
        QCOMPARE(QApplication::focusWidget(), Editor());
        if (steps.size() > 1) {
            KeyToFocus(Qt::Key_Escape);
            // The editor may go a moment after its key, hence the wait.
            QTRY_VERIFY(!Editor());
        }
        QCOMPARE(Shown(2, 1), result);
        QCOMPARE(Q(keeper_->Row(2).name), result);
    }

    // Every key but Left ends the edit and moves on, or stays on the cell for Enter. Left belongs
    // to the text in the editor, where it moves the caret.
    void editorEnds_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<SlotCell>("current");
        QTest::newRow("Enter") << int(Qt::Key_Return) << SlotCell(2, 1);
        QTest::newRow("Up") << int(Qt::Key_Up) << SlotCell(1, 1);
        QTest::newRow("Down") << int(Qt::Key_Down) << SlotCell(3, 1);
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << SlotCell(8, 1);
        QTest::newRow("Tab") << int(Qt::Key_Tab) << SlotCell(2, 2);
        // From the name in column 1 Shift+Tab goes back over the number column to the comment of
        // the row above.
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << SlotCell(1, 3);
        QTest::newRow("Left stays in the editor") << int(Qt::Key_Left) << SlotCell(2, 1);
    }

    void editorEnds()
    {
        QFETCH(int, key);
        QFETCH(SlotCell, current);
        game_->PutSlot(2, "two", SavedAt(0));
        QVERIFY(Open());
        Press(2, 1);
        Type(QStringLiteral("Bob"));
        QVERIFY(Editor());
        KeyToFocus(Qt::Key(key));
        // True on both sides when the editor has gone and the key was another than Left, or when
        // it is still there and the key was Left.
        QTRY_COMPARE(Editor() == nullptr, key != Qt::Key_Left);
        QCOMPARE(Current(), current);
        QCOMPARE(Shown(2, 1), QStringLiteral("Bob"));
        if (key != Qt::Key_Left)
            QCOMPARE(QApplication::focusWidget(), grid_);
    }

    void pressOnAnotherCellEndsTheEdit()
    {
        game_->PutSlot(2, "two", SavedAt(0));
        QVERIFY(Open());
        Press(2, 3);
        Type(QStringLiteral("memo"));
        QVERIFY(Editor());
        // Nothing has confirmed the text when the press comes; it must be kept all the same, and
        // the pressed cell must become the current one.
        Press(4, 1);
        QTRY_VERIFY(!Editor());
        QCOMPARE(Current(), SlotCell(4, 1));
        QCOMPARE(Shown(2, 3), QStringLiteral("memo"));
    }

    void slotCommandsReachedFromAnOpenEditor()
    {
        game_->PutSlot(2, "two", SavedAt(0));
        WriteFile(game_->appDir + "QUILPIK.INI", "[P2]\nName=Alice\n");
        QVERIFY(Open());
        Press(2, 0);
        QVERIFY(grid_->WholeRowSelected());
        // The row stays selected while the name is being edited, which is what lets the next key
        // reach the slot command.
        KeyToFocus(Qt::Key_F2);
        QVERIFY(Editor());
        BoxAnswers watcher(BoxAnswers::Click(QStringLiteral("いいえ(&N)")));
        // With the whole row selected Delete asks about the slot even from the editor, where it
        // would otherwise take away a letter. The name is still Alice at the end.
        KeyToFocus(Qt::Key_Delete);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen.first().text, QStringLiteral("セーブファイル 2番を消しますか？"));
        QVERIFY(platform::FileExists(game_->SlotFile(2)));
        QCOMPARE(Shown(2, 1), QStringLiteral("Alice"));
    }

    // Each row that pastes nothing breaks one condition: another modifier, or a single cell where
    // the whole row has to be selected, either at the copy or at the paste.
    void copyAndPaste_data()
    {
        QTest::addColumn<int>("copyFromCol");
        QTest::addColumn<int>("copyModifiers");
        QTest::addColumn<int>("pasteFromCol");
        QTest::addColumn<bool>("pasted");
        QTest::newRow("Ctrl+C then Ctrl+V on a row") << 0 << int(Qt::ControlModifier) << 0 << true;
        QTest::newRow("Ctrl+Shift+C copies nothing") << 0 << int(Qt::ControlModifier | Qt::ShiftModifier) << 0 << false;
        QTest::newRow("Ctrl+C on a single cell copies nothing") << 1 << int(Qt::ControlModifier) << 0 << false;
        QTest::newRow("Ctrl+V on a single cell pastes nothing") << 0 << int(Qt::ControlModifier) << 1 << false;
    }

    // The slot clipboard is the program's own: the user's system clipboard never changes.
    void copyAndPaste()
    {
        QFETCH(int, copyFromCol);
        QFETCH(int, copyModifiers);
        QFETCH(int, pasteFromCol);
        QFETCH(bool, pasted);
        game_->PutSlot(2, "two", SavedAt(0));
        WriteFile(game_->appDir + "QUILPIK.INI", "[P2]\nName=Alice\nComment=castle\n");
        // A marker in the system clipboard; it has to be there unchanged at the end, whether or
        // not a slot was copied.
        QGuiApplication::clipboard()->setText(QStringLiteral("the user's own"));
        QVERIFY(Open());
        Press(2, copyFromCol);
        KeyToFocus(Qt::Key_C, Qt::KeyboardModifiers(copyModifiers));
        Press(5, pasteFromCol);
        BoxAnswers watcher(BoxAnswers::Click(QStringLiteral("いいえ(&N)")));
        KeyToFocus(Qt::Key_V, Qt::ControlModifier);
        // Pasting into an empty slot asks nothing; the watcher would note a question and answer it
        // with No.
        QCOMPARE(watcher.seen.size(), 0);
        QCOMPARE(platform::FileExists(game_->SlotFile(5)), pasted);
        QCOMPARE(Shown(5, 1), pasted ? QStringLiteral("Alice") : QStringLiteral("（空き）"));
        QCOMPARE(Shown(5, 3), pasted ? QStringLiteral("castle") : QString());
        // The copy keeps the source's save time and does not get the time of the pasting.
        QCOMPARE(Shown(5, 2), pasted ? Shown(2, 2) : QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own"));
    }

    void focusStaysWhereTheUserLeftIt_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::newRow("the start button") << widget_names::StartButton;
        QTest::newRow("the grid") << QStringLiteral("SG1");
    }

    // The start button is disabled while the game runs; the exit button must not take the
    // focus then, where the Space or Enter of a player coming back would end the program.
    void focusStaysWhereTheUserLeftIt()
    {
        QFETCH(QString, focused);
        game_->PutSlot(1, "one", SavedAt(0));
        // The game waits until the file of GoOn() exists, so it is certain to be running when the
        // timer looks, however fast the machine is.
        InstallStandInGame(("until=" + GoOn() + ";quit").c_str());
        QVERIFY(Open());
        auto* start = form_->findChild<QPushButton*>(widget_names::StartButton);
        auto* exit = form_->findChild<QPushButton*>(widget_names::ExitButton);
        QWidget* before = form_->findChild<QWidget*>(focused);
        before->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), before);

        bool checked = false;
        QWidget* focusWhileRunning = nullptr;
        QTimer whileRunning;
        connect(&whileRunning, &QTimer::timeout, this, [&] {
            // The timer also fires before the game runs and again after the check; it does its
            // work once, at the first tick at which the keeper is busy.
            if (!keeper_->Busy() || checked)
                return;
            checked = true;
            focusWhileRunning = QApplication::focusWidget();
            LetTheGameQuit();
        });
        whileRunning.start(20);
        // On the start button Space presses it and the call lasts until the game ends. In the grid
        // Space does not press the button, so it is clicked from code below, which leaves the
        // focus where it is.
        KeyToFocus(Qt::Key_Space);
        if (focused == QStringLiteral("SG1"))
            start->click();

        QVERIFY(checked);
        // The focus may be elsewhere or on nothing while the button is disabled; once the game has
        // ended it has to be back where it was.
        QVERIFY(focusWhileRunning != exit);
        QCOMPARE(QApplication::focusWidget(), before);
        QVERIFY(form_->isVisible());
    }

    // A damaged slot cannot start: the player learns why at once, without a question first.
    void doubleClickOnADamagedRowShowsTheDamageAtOnce()
    {
        // A folder that stands where the save file belongs is what makes the slot damaged here.
        fs::create_directories(FsPath(game_->SlotFile(2)));
        InstallStandInGame("quit");
        QVERIFY(Open());
        QCOMPARE(Shown(2, 1), QStringLiteral("（破損）"));
        BoxAnswers watcher(BoxAnswers::Click(QStringLiteral("中止(&A)")));
        DoubleClick(2, 1);
        // One box, and it is the error: a question would have been noted before it. That no log
        // exists shows that the game was not started.
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen.first().title, QStringLiteral("エラー"));
        QCOMPARE(watcher.seen.first().text, QStringLiteral("セーブファイル 2番のフォルダが壊れているため使えません。"));
        QVERIFY(!fs::exists(FsPath(GameLog())));
    }

    void focusMovesBetweenTheGridAndTheButtons_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F6") << int(Qt::Key_F6) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier);
    }

    // Tab stays inside the grid; these keys reach the buttons, forwards and with Shift back,
    // from the grid and from an open edit alike.
    void focusMovesBetweenTheGridAndTheButtons()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        game_->PutSlot(2, "two", SavedAt(0));
        QVERIFY(Open());
        auto* start = form_->findChild<QPushButton*>(widget_names::StartButton);
        auto* exit = form_->findChild<QPushButton*>(widget_names::ExitButton);
        const auto forwards = [&] { KeyToFocus(Qt::Key(key), Qt::KeyboardModifiers(modifiers)); };
        const auto backwards = [&] {
            // With Shift held the Tab key arrives as Key_Backtab, so the way back sends that key;
            // F6 stays the same key and just gets Shift.
            KeyToFocus(key == Qt::Key_Tab ? Qt::Key_Backtab : Qt::Key(key),
                       Qt::KeyboardModifiers(modifiers) | Qt::ShiftModifier);
        };

        KeyToFocus(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), grid_);
        // Three steps lead once around the ring and back to the grid; the loop below takes the
        // same ring the other way.
        for (QWidget* next : {static_cast<QWidget*>(start), static_cast<QWidget*>(exit), static_cast<QWidget*>(grid_)}) {
            forwards();
            QCOMPARE(QApplication::focusWidget(), next);
        }
        for (QWidget* next : {static_cast<QWidget*>(exit), static_cast<QWidget*>(start), static_cast<QWidget*>(grid_)}) {
            backwards();
            QCOMPARE(QApplication::focusWidget(), next);
        }

        Press(2, 3);
        Type(QStringLiteral("城"));
        QVERIFY(Editor());
        // Leaving an open edit this way ends it and keeps its text, as the other keys that leave a
        // cell do.
        forwards();
        QCOMPARE(QApplication::focusWidget(), start);
        QVERIFY(!Editor());
        QCOMPARE(Shown(2, 3), QStringLiteral("城"));
    }

    // The style draws a button's focus frame once the focus came by the keyboard.
    void aButtonReachedByTheKeyboardShowsItsFocusFrame()
    {
        QVERIFY(Open());
        auto* exit = form_->findChild<QPushButton*>(widget_names::ExitButton);
        // The button without the focus, taken before the keys; any difference to the later picture
        // comes from the way the focused button is drawn.
        const QImage unfocused = exit->grab().toImage();
        // Two steps: from the grid to the start button and on to the exit button.
        KeyToFocus(Qt::Key_F6);
        KeyToFocus(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), exit);
        QVERIFY(form_->testAttribute(Qt::WA_KeyboardFocusChange));
        QVERIFY(exit->grab().toImage() != unfocused);
    }

    void spaceOrEnterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter);
    }

    void spaceOrEnterPressesTheFocusedButton()
    {
        QFETCH(int, key);
        // The Enter of the keypad comes with the keypad modifier, as it does from a real keyboard;
        // a handler that wants no modifiers at all would miss it.
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        game_->PutSlot(1, "first", SavedAt(0));
        InstallStandInGame("quit");
        QVERIFY(Open());
        KeyToFocus(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), form_->findChild<QPushButton*>(widget_names::StartButton));
        KeyToFocus(Qt::Key(key), modifiers);
        QCOMPARE(ReadFile(GameLog()), std::string("start first\nquit\n"));

        // One step is enough because the focus is on the start button again after the game, as
        // focusStaysWhereTheUserLeftIt requires.
        KeyToFocus(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), form_->findChild<QPushButton*>(widget_names::ExitButton));
        KeyToFocus(Qt::Key(key), modifiers);
        QVERIFY(!form_->isVisible());
    }

    // The keyboard's way to the slot commands: the arrows to a row, Shift+Space selects it.
    void shiftSpaceSelectsTheRowForTheSlotCommands()
    {
        game_->PutSlot(3, "three", SavedAt(0));
        QVERIFY(Open());
        // From slot 1's name two steps down and two to the right lead to the comment of slot 3, a
        // cell that a plain character would begin to edit.
        KeyToFocus(Qt::Key_Down);
        KeyToFocus(Qt::Key_Down);
        KeyToFocus(Qt::Key_Right);
        KeyToFocus(Qt::Key_Right);
        QCOMPARE(Current(), SlotCell(3, 3));
        KeyToFocus(Qt::Key_Space, Qt::ShiftModifier);
        QVERIFY(!Editor());
        QCOMPARE(Current(), SlotCell(3, 1));
        QVERIFY(grid_->WholeRowSelected());
        // The comment is still empty: the key was taken as a command and not typed as a space.
        QCOMPARE(Shown(3, 3), QString());

        BoxAnswers watcher(BoxAnswers::Click(QStringLiteral("はい(&Y)")));
        KeyToFocus(Qt::Key_Delete);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen.first().text, QStringLiteral("セーブファイル 3番を消しますか？"));
        QVERIFY(!platform::FileExists(game_->SlotFile(3)));
    }

    // In an open edit Shift+Space is a space, as typing goes on.
    void shiftSpaceInAnOpenEditIsASpace()
    {
        game_->PutSlot(2, "two", SavedAt(0));
        QVERIFY(Open());
        Press(2, 1);
        Type(QStringLiteral("A"));
        // Sent to the editor that has the focus. The text between A and B shows that the space was
        // typed, and the row must not have become selected.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::ShiftModifier);
        Type(QStringLiteral("B"));
        QCOMPARE(Shown(2, 1), QStringLiteral("A B"));
        QVERIFY(!grid_->WholeRowSelected());
    }

    // Gives the cell, whether an edit is open there, which Enter is pressed and the question that
    // must come. Slot 2 is occupied and slot 5 empty, which decides between the question for a
    // save and the one for a new game.
    void controlEnterAsksToStartTheCurrentRow_data()
    {
        QTest::addColumn<SlotCell>("cell");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("question");
        QTest::newRow("an occupied slot's name") << SlotCell(2, 1) << false << int(Qt::Key_Return)
                                                 << "セーブファイル 2番で始めますか？";
        QTest::newRow("its save time, the keypad's Enter") << SlotCell(2, 2) << false << int(Qt::Key_Enter)
                                                            << "セーブファイル 2番で始めますか？";
        QTest::newRow("an empty slot") << SlotCell(5, 3) << false << int(Qt::Key_Return) << "New Gameを始めますか？";
        QTest::newRow("an open edit, ended first") << SlotCell(2, 3) << true << int(Qt::Key_Return)
                                                   << "セーブファイル 2番で始めますか？";
    }

    // Ctrl+Enter asks as a double-click does, for the current cell's row; Yes starts the game.
    void controlEnterAsksToStartTheCurrentRow()
    {
        QFETCH(SlotCell, cell);
        QFETCH(bool, editing);
        QFETCH(int, key);
        QFETCH(QString, question);
        game_->PutSlot(2, "two", SavedAt(0));
        InstallStandInGame("quit");
        QVERIFY(Open());
        Press(cell.first, cell.second);
        if (editing) {
            Type(QStringLiteral("x"));
            QVERIFY(Editor());
        }
        const Qt::KeyboardModifiers modifiers =
            Qt::ControlModifier | (key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // Starts as true, so the check below also fails when no box came up to set it.
        bool editorAtQuestion = true;
        {
            // Lives in a block of its own, because a watcher answers every box while it exists: it
            // must be gone before the one that says yes is made.
            BoxAnswers no([&](QMessageBox& box) {
                // The edit has to be closed when the question appears, not just after it; the
                // typed text is checked later.
                editorAtQuestion = Editor() != nullptr;
                Button(box, QStringLiteral("いいえ(&N)"))->click();
            });
            KeyToFocus(Qt::Key(key), modifiers);
            QCOMPARE(no.seen.size(), 1);
            QCOMPARE(no.seen.first().text, question);
        }
        QVERIFY(!editorAtQuestion);
        QVERIFY(!Editor());
        if (editing)
            QCOMPARE(Shown(2, 3), QStringLiteral("x"));
        QVERIFY(!fs::exists(FsPath(GameLog())));

        // The box has closed, and the second Ctrl+Enter needs a focus widget in the main window.
        QVERIFY(ActiveAgain(*form_));
        BoxAnswers yes(BoxAnswers::Click(QStringLiteral("はい(&Y)")));
        KeyToFocus(Qt::Key(key), modifiers);
        QCOMPARE(yes.seen.size(), 1);
        // The log names what the game was started with: the contents of slot 2's save, or "new"
        // when there was no save.
        QCOMPARE(ReadFile(GameLog()), cell.first == 2 ? std::string("start two\nquit\n") : std::string("start new\nquit\n"));
    }

    // The grid and the buttons name their keys where the pointer rests; the hints above the
    // grid keep their words.
    void tooltipsNameTheKeys()
    {
        QVERIFY(Open());
        for (const char* key : {"Ctrl+Enter", "F2", "Ctrl+H", "F6", "メニューキー", "Shift+F10"})
            QVERIFY2(grid_->toolTip().contains(QString::fromUtf8(key)), key);
        for (const QString& name : {widget_names::StartButton, widget_names::ExitButton}) {
            const QString tip = form_->findChild<QPushButton*>(name)->toolTip();
            for (const char* key : {"Enter", "F6"})
                QVERIFY2(tip.contains(QString::fromUtf8(key)), qPrintable(name + " " + key));
        }
        const QList<std::pair<QWidget*, QPoint>> places = {{grid_->viewport(), CellCentre(3, 1)},
                                                           {HeaderRow(), HeaderCentre(2)}};
        for (const auto& [widget, at] : places) {
            // The event is sent to the widget itself, so the test does not wait for a pointer to
            // rest there.
            QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
            QApplication::sendEvent(widget, &help);
            QTRY_COMPARE(QToolTip::text(), grid_->toolTip());
            // Hidden before the next place is tried, as that one could otherwise pass on the text
            // still showing from this one.
            QToolTip::hideText();
        }
        auto* group = form_->findChild<QGroupBox*>(QStringLiteral("GroupBox1"));
        QCOMPARE(group->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("起動したいファイルを選び、ボタンを押して下さい。（空き）を選ぶとNew Gameです。"));
        QCOMPARE(group->findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                 QStringLiteral("番号をクリックすると、行のコピー(Ctrl+C)、貼り付け(Ctrl+V)、削除(Del)ができます。"));
    }

    // Each row gives a way to open the menu and the command then chosen by its letter, so every
    // command is tried at least once and each opener too.
    void rowMenu_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("command");
        QTest::newRow("the Menu key, Delete") << "Menu" << "削除(&D)";
        QTest::newRow("Shift+F10, Copy") << "Shift+F10" << "コピー(&C)";
        QTest::newRow("a right-click on a name, Paste") << "right name" << "貼り付け(&V)";
        QTest::newRow("a right-click on the number, Delete") << "right number" << "削除(&D)";
        QTest::newRow("a right-click on an open edit, Delete") << "right edit" << "削除(&D)";
        QTest::newRow("a right-click on the save time, History") << "right time" << "履歴(&H)...";
    }

    // The row's menu shows the slot commands with their keys; its commands select the row
    // and do what the keys do, on the row that the menu was opened for.
    void rowMenu()
    {
        QFETCH(QString, opener);
        QFETCH(QString, command);
        game_->PutSlot(2, "two", SavedAt(0));
        game_->PutSlot(4, "four", SavedAt(1));
        QVERIFY(Open());
        // Slot 4 in the program's clipboard, for the paste.
        Press(4, 0);
        KeyToFocus(Qt::Key_C, Qt::ControlModifier);

        const int row = 2;
        // The number is column 0, the name 1 and the save time 2; the keys and the open edit use
        // the comment, column 3.
        const int col = opener == "right number" ? 0 : opener == "right name" ? 1 : opener == "right time" ? 2 : 3;
        if (opener == "Menu" || opener == "Shift+F10") {
            // From slot 1's name Down leads to slot 2 and End to its last column. End works there
            // because slot 2 is occupied.
            Press(1, 1);
            KeyToFocus(Qt::Key_Down);
            KeyToFocus(Qt::Key_End);
            QCOMPARE(Current(), SlotCell(row, 3));
            if (opener == "Menu")
                KeyToFocus(Qt::Key_Menu);
            else
                KeyToFocus(Qt::Key_F10, Qt::ShiftModifier);
        } else {
            QWidget* target = grid_->viewport();
            if (opener == "right edit") {
                Press(row, col);
                Type(QStringLiteral("x"));
                QVERIFY(Editor());
                // Over an open edit the mouse meets the editor and not the viewport, so both
                // events go there, with the point mapped to its coordinates.
                target = Editor();
            }
            const QPoint at = target->mapFrom(grid_->viewport(), CellCentre(row, col));
            MoveMouse(CellCentre(row, col));
            QTest::mouseClick(target, Qt::RightButton, Qt::NoModifier, at);
            // What the window system sends after the right press.
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
            QApplication::sendEvent(target, &event);
        }

        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList texts;
        QList<QKeySequence> keys;
        for (QAction* action : menu->actions()) {
            texts << action->text();
            keys << action->shortcut();
        }
        // The empty text and the empty key sequence at index 3 belong to the separator before the
        // history command.
        QCOMPARE(texts, (QStringList{"コピー(&C)", "貼り付け(&V)", "削除(&D)", "", "履歴(&H)..."}));
        QCOMPARE(keys, (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_V),
                                            QKeySequence(Qt::Key_Delete), QKeySequence(),
                                            QKeySequence(Qt::CTRL | Qt::Key_H)}));
        QVERIFY(menu->actions()[3]->isSeparator());
        for (QAction* action : menu->actions())
            QVERIFY2(action->isEnabled(), qPrintable(action->text()));
        // From the top left of the number cell to the bottom right of the comment, in screen
        // coordinates like the menu's own position.
        const QRect rowOnScreen(grid_->viewport()->mapToGlobal(grid_->visualRect(Cell(row, 0)).topLeft()),
                                grid_->viewport()->mapToGlobal(grid_->visualRect(Cell(row, 3)).bottomRight()));
        // One pixel more at the bottom, for a menu that opens on the edge just under its row.
        QVERIFY2(rowOnScreen.adjusted(0, 0, 0, 1).contains(menu->pos()), "the menu opens at its row");

        BoxAnswers watcher(BoxAnswers::Click(QStringLiteral("はい(&Y)")));
        QStringList historiesShown;
        // Set up for all commands: it closes a history that opens, and the titles it notes must
        // stay empty for the other commands.
        ModalAnswers<HistoryWindow> histories([&](HistoryWindow& history) {
            historiesShown << history.windowTitle();
            history.reject();
        });
        // Presses the letter after the &: for "削除(&D)" that is D, whose character code is also the
        // value of Qt::Key_D.
        QTest::keyClick(menu, Qt::Key(command.at(command.indexOf('&') + 1).unicode()));
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(historiesShown, command == "履歴(&H)..." ? QStringList{"セーブファイル 2番の履歴"} : QStringList());
        // Every command leaves its row selected with the name as current cell, wherever in the row
        // the menu was opened, and an open edit has ended.
        QCOMPARE(Current(), SlotCell(row, 1));
        QVERIFY(grid_->WholeRowSelected());
        QVERIFY(!Editor());
        if (command == "削除(&D)") {
            QCOMPARE(watcher.seen.size(), 1);
            QCOMPARE(watcher.seen.first().text, QStringLiteral("セーブファイル 2番を消しますか？"));
            QVERIFY(!platform::FileExists(game_->SlotFile(row)));
        } else if (command == "貼り付け(&V)") {
            // Slot 4 was copied before the menu opened, so its save must now be in slot 2 with
            // slot 4's save time.
            QCOMPARE(ReadFile(game_->SlotFile(row)), std::string("four"));
            QCOMPARE(Shown(row, 2), Shown(4, 2));
        } else if (command == "コピー(&C)") {
            QCOMPARE(watcher.seen.size(), 0);
            // Slot 4 was in the program's clipboard before. That slot 5 gets "two" shows that the
            // menu's copy took its place.
            Press(5, 0);
            KeyToFocus(Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(ReadFile(game_->SlotFile(5)), std::string("two"));
        } else {
            QCOMPARE(watcher.seen.size(), 0);
            QCOMPARE(ReadFile(game_->SlotFile(row)), std::string("two"));
        }
    }

    void aKeyboardsContextMenuEventOpensTheRowMenu_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("menuKeyAfter");
        QTest::newRow("alone, as Windows sends it for Shift+F10") << false << false;
        QTest::newRow("before the Menu key, as X11 sends it") << false << true;
        QTest::newRow("to an open edit") << true << false;
    }

    // The window system's context menu of the keyboard opens the current row's menu at its
    // cell, once: a Menu key that follows it goes to the menu.
    void aKeyboardsContextMenuEventOpensTheRowMenu()
    {
        QFETCH(bool, editing);
        QFETCH(bool, menuKeyAfter);
        game_->PutSlot(2, "two", SavedAt(0));
        QVERIFY(Open());
        Press(2, 3);
        if (editing) {
            Type(QStringLiteral("x"));
            QVERIFY(Editor());
        }
        QWidget* target = QApplication::focusWidget();
        // The event's position is near the corner of the widget and not at the cell, so the check
        // of the menu's position shows that the cell decides and not the event.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(1, 1), target->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(target, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        if (menuKeyAfter)
            QTest::keyClick(menu, Qt::Key_Menu);
        QCOMPARE(QApplication::activePopupWidget(), menu);
        // Counts the visible menus among all top-level windows: the Menu key that follows must not
        // have opened a second one.
        QList<QMenu*> shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(window) && window->isVisible())
                shown << static_cast<QMenu*>(window);
        QCOMPARE(shown, QList<QMenu*>{menu});
        QCOMPARE(menu->pos(), grid_->viewport()->mapToGlobal(grid_->visualRect(Cell(2, 3)).bottomLeft()));
        // Opened by the keyboard, its first command is the active one, as a screen reader tells it.
        QCOMPARE(menu->activeAction(), menu->actions().first());

        BoxAnswers no(BoxAnswers::Click(QStringLiteral("いいえ(&N)")));
        // The letter of the delete command; its question must name slot 2, the row of the current
        // cell.
        QTest::keyClick(menu, Qt::Key_D);
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(no.seen.size(), 1);
        QCOMPARE(no.seen.first().text, QStringLiteral("セーブファイル 2番を消しますか？"));
    }

#ifdef _WIN32
    // Qt leaves Shift+F10 to Windows, which sends the window a WM_CONTEXTMENU for it.
    void shiftF10OpensTheRowMenuOnWindows()
    {
        game_->PutSlot(2, "two", SavedAt(0));
        QVERIFY(Open());
        Press(2, 1);
        // SendInput gives the keys to the window in the foreground and not to a chosen widget, so
        // the main window has to be the active one.
        QVERIFY(ActiveAgain(*form_));
        INPUT keys[4] = {};
        // Pressed and released in order: Shift down, F10 down, F10 up, Shift up. The first two
        // entries are presses, the last two get KEYEVENTF_KEYUP.
        const WORD codes[4] = {VK_SHIFT, VK_F10, VK_F10, VK_SHIFT};
        for (int i = 0; i < 4; ++i) {
            keys[i].type = INPUT_KEYBOARD;
            keys[i].ki.wVk = codes[i];
            keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
        }
        // SendInput returns how many events it put into the input stream; fewer than four means
        // that the keys did not all go out.
        QCOMPARE(SendInput(4, keys, sizeof(INPUT)), UINT(4));
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("RowMenu"));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }
#endif

    // Rows 1 to 8 only: the header row has no menu.
    void noMenuOnTheHeaderRow()
    {
        QVERIFY(Open());
        // Both the right press and the event that follows it are sent, as for a cell in rowMenu,
        // and neither may open a popup.
        PressHeader(1, Qt::RightButton);
        QContextMenuEvent event(QContextMenuEvent::Mouse, HeaderCentre(1), HeaderRow()->mapToGlobal(HeaderCentre(1)));
        QApplication::sendEvent(HeaderRow(), &event);
        QVERIFY(!QApplication::activePopupWidget());
    }

    void doubleClickOnAnEmptySlotAsksForANewGame()
    {
        InstallStandInGame("quit");
        QVERIFY(Open());
        BoxAnswers watcher(BoxAnswers::Click(QStringLiteral("いいえ(&N)")));
        // The question is the new game's, and after No there is neither a log nor a save file in
        // the slot.
        DoubleClick(4, 1);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen.first().text, QStringLiteral("New Gameを始めますか？"));
        QVERIFY(!fs::exists(FsPath(GameLog())));
        QCOMPARE(Shown(4, 1), QStringLiteral("（空き）"));
        QVERIFY(!platform::FileExists(game_->SlotFile(4)));
    }

    void doubleClickLaunchesAndTheRowFollows()
    {
        game_->PutSlot(3, "old", SavedAt(0));
        InstallStandInGame("save=new;quit");
        QVERIFY(Open());
        const QString before = Shown(3, 2);
        BoxAnswers watcher(BoxAnswers::Click(QStringLiteral("はい(&Y)")));
        DoubleClick(3, 0);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen.first().text, QStringLiteral("セーブファイル 3番で始めますか？"));
        // Read from top to bottom the log tells that the game got the old save, wrote a new one
        // and ended. The new save must then be in the slot and gone from the game's folder.
        QCOMPARE(ReadFile(GameLog()), std::string("start old\nsaved new\nquit\n"));
        QCOMPARE(ReadFile(game_->SlotFile(3)), std::string("new"));
        QVERIFY(!platform::FileExists(game_->GameSave()));
        QCOMPARE(Shown(3, 2), Q(SaveTimeText(game_->SlotFile(3), keeper_->TimeFormat())));
        // The row follows the file without another start of the program: its time is the new
        // save's and not the one shown before.
        QVERIFY(Shown(3, 2) != before);
        // The second press of the double-click selected the row.
        QVERIFY(grid_->WholeRowSelected());
    }

    void newGameThatSavesFillsTheRow()
    {
        InstallStandInGame("save=fresh;quit");
        QVERIFY(Open());
        QVERIFY(!form_->findChild<QAction*>(QStringLiteral("Extract1"))->isEnabled());
        BoxAnswers watcher(BoxAnswers::Click(QStringLiteral("はい(&Y)")));
        DoubleClick(6, 3);
        QCOMPARE(ReadFile(game_->SlotFile(6)), std::string("fresh"));
        // Slot 6 has a save now but no name, so the name cell is blank and no longer shows the
        // mark of an empty slot.
        QCOMPARE(Shown(6, 1), QString());
        QVERIFY(!Shown(6, 2).isEmpty());
        QVERIFY(form_->findChild<QAction*>(QStringLiteral("Extract1"))->isEnabled());
    }

    void commandsAreRefusedWhileTheGameRuns()
    {
        game_->PutSlot(1, "one", SavedAt(0));
        game_->PutSlot(3, "three", SavedAt(1));
        InstallStandInGame(("until=" + GoOn() + ";quit").c_str());
        QVERIFY(Open());
        auto* start = form_->findChild<QPushButton*>(widget_names::StartButton);
        auto* extract = form_->findChild<QAction*>(QStringLiteral("Extract1"));
        auto* include = form_->findChild<QAction*>(QStringLiteral("Include1"));
        // The row's menu: copy, paste, delete, a separator, the history.
        const QList<QAction*> rowCommands = form_->findChild<QMenu*>(QStringLiteral("RowMenu"))->actions();

        bool checked = false;
        bool commandsOff = false;
        bool stillOpenAfterClose = false;
        QList<SeenBox> boxesWhileBusy;
        QTimer whileRunning;
        connect(&whileRunning, &QTimer::timeout, this, [&] {
            if (!keeper_->Busy() || checked)
                return;
            // Set before anything else, because the work below can let the event loop run, and the
            // timer must not begin it a second time.
            checked = true;
            // Commands that would change a slot or its files are off: start, export, import, paste
            // at 1 and delete at 2. Copy at 0 and the history at 4 change no slot and stay on.
            commandsOff = !start->isEnabled() && !extract->isEnabled() && !include->isEnabled() &&
                          rowCommands[0]->isEnabled() && !rowCommands[1]->isEnabled() && !rowCommands[2]->isEnabled() &&
                          rowCommands[4]->isEnabled();
            // Answers Yes on purpose: if Delete or the double-click did ask, the command would go
            // through and the checks on the boxes and on slot 3 would show it.
            BoxAnswers watcher(BoxAnswers::Click(QStringLiteral("はい(&Y)")));
            Press(3, 0);
            KeyToFocus(Qt::Key_Delete);
            DoubleClick(3, 1);
            // The window must stay open while the game runs; the request is kept until the game
            // has ended.
            form_->close();
            stillOpenAfterClose = form_->isVisible();
            boxesWhileBusy = watcher.seen;
            // Last of all, as the game may end at any time after it and the checks above need it
            // running.
            LetTheGameQuit();
        });
        whileRunning.start(20);
        // Comes back when the game has ended, so all that the timer noted is there to be compared.
        start->click();

        QVERIFY(checked);
        QVERIFY(commandsOff);
        QVERIFY(boxesWhileBusy.isEmpty());
        QVERIFY(platform::FileExists(game_->SlotFile(3)));
        QVERIFY(stillOpenAfterClose);
        // The close asked for during the game happens once it has ended, and stores the table.
        QVERIFY(!form_->isVisible());
        QVERIFY(platform::FileExists(game_->appDir + "QUILPIK.INI"));
        QCOMPARE(ReadFile(GameLog()), std::string("start one\nquit\n"));
    }

    // An end from outside (a signal, the session's end) while a chooser or the About box is
    // open ends the chooser as its cancel button would, and the run with it: an open dialog
    // kept the program alive after its main window had closed.
    void anEndFromOutsideEndsAnOpenDialogToo_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("import chooser") << "Include1";
        QTest::newRow("export chooser") << "Extract1";
        QTest::newRow("About box") << "About1";
    }

    void anEndFromOutsideEndsAnOpenDialogToo()
    {
        QFETCH(QString, action);
        // A save has to be there for the export command, which is disabled without one.
        game_->PutSlot(2, "two", SavedAt(0));
        QVERIFY(Open());
        bool ended = false;
        ModalAnswers<QDialog> dialogs([&](QDialog& dialog) {
            // Called from inside the open dialog, as an end from outside would come. The dialog
            // must be closed when EndRun() returns, and so must the main window once the command
            // has come back.
            form_->EndRun();
            ended = !dialog.isVisible();
        });
        QAction* command = form_->findChild<QAction*>(action);
        QVERIFY(command);
        command->trigger();
        QCOMPARE(dialogs.Answered(), 1);
        QVERIFY(ended);
        QVERIFY(!form_->isVisible());
    }

    // The progress window is made when the copying starts, and shows at once.
    void exportThroughTheMenu()
    {
        game_->PutSlot(2, "two", SavedAt(0));
        QVERIFY(Open());
        QCOMPARE(OtherWindows(*form_), QStringList());
        const std::string setDir = game_->temp.Path() + "/set";

        // The chooser ends with OK on the set's folder.
        ModalAnswers<ExportChooser> chooser([&](ExportChooser& exportChooser) {
            exportChooser.ChosenFolder = setDir;
            exportChooser.accept();
        });
        bool checked = false;
        bool progressShown = false;
        bool commandsOff = false;
        QTimer whileCopying;
        connect(&whileCopying, &QTimer::timeout, this, [&] {
            // Looks once, at the first tick during the copying, in the same way as the tests of a
            // running game.
            if (!keeper_->Busy() || checked)
                return;
            checked = true;
            // None before the export, as checked above, so a window found here was made by it.
            const ProgressWindow* progress = OnlyWindowOf<ProgressWindow>();
            progressShown = progress && progress->isVisible();
            commandsOff = !form_->findChild<QPushButton*>(widget_names::StartButton)->isEnabled() &&
                          !form_->findChild<QAction*>(QStringLiteral("Extract1"))->isEnabled() &&
                          !form_->findChild<QAction*>(QStringLiteral("Include1"))->isEnabled();
        });
        whileCopying.start(20);
        BoxAnswers watcher(BoxAnswers::Click(QStringLiteral("OK")));
        form_->findChild<QAction*>(QStringLiteral("Extract1"))->trigger();

        QVERIFY(checked);
        QVERIFY(progressShown);
        QVERIFY(commandsOff);
        const ProgressWindow* progress = OnlyWindowOf<ProgressWindow>();
        QVERIFY(progress);
        // Hidden at the end, not deleted: the window still exists, which lets the bar's final
        // value be read.
        QVERIFY(!progress->isVisible());
        // The bar ends at 8, the number of slots, though just one of them has a save.
        QCOMPARE(Child<QProgressBar>(*progress, "PB1")->value(), 8);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen.first().text, QStringLiteral("セーブファイルセットを書き出しました。"));
        QCOMPARE(ReadFile(setDir + "/2/Vardsave.dat"), std::string("two"));
        QVERIFY(platform::FileExists(setDir + "/QUILPIK.INI"));
        QVERIFY(form_->findChild<QAction*>(QStringLiteral("Extract1"))->isEnabled());
    }

    void closingStoresNamesAndComments()
    {
        game_->PutSlot(2, "two", SavedAt(0));
        QVERIFY(Open());
        Press(2, 3);
        Type(QStringLiteral("城の前"));
        // Nothing has ended the edit of the comment when the exit button is clicked; its text has
        // to be stored all the same.
        form_->findChild<QPushButton*>(widget_names::ExitButton)->click();
        QVERIFY(!form_->isVisible());
        const std::string stored = ReadFile(game_->appDir + "QUILPIK.INI");
        // The settings file holds code page 932 and not UTF-8, so the expected bytes are converted
        // first. All these characters exist in that code page, so the conversion gives a value.
        QVERIFY(stored.find("Comment=" + *platform::Cp932FromUtf8("城の前")) != std::string::npos);
    }

    // Ctrl+H opens the history of the current cell's row, whatever is selected, also from an
    // open edit, and also for an empty slot: a delete is undone there.
    void historyKeyOpensTheCurrentRowsHistory_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("a name cell") << "name";
        QTest::newRow("an open edit") << "edit";
        QTest::newRow("an empty slot") << "empty";
    }

    void historyKeyOpensTheCurrentRowsHistory()
    {
        QFETCH(QString, from);
        game_->PutSlot(2, "two", SavedAt(0));
        game_->PutSlot(3, "three", SavedAt(1));
        QVERIFY(Open());
        // Slot 3's own save of 5 bytes goes to its history and the 3 bytes of slot 2 take its
        // place. A delete then sends those to the history too, which gives the two lines "3 バイト"
        // and "5 バイト", the newest first.
        CopyOver(2, 3);
        if (from == "empty") {
            BoxAnswers yes(BoxAnswers::Click(QStringLiteral("はい(&Y)")));
            // Row 3 is still selected from the pasting, so Delete acts on it.
            KeyToFocus(Qt::Key_Delete);
            QCOMPARE(Shown(3, 1), QStringLiteral("（空き）"));
            QVERIFY(ActiveAgain(*form_));
        }
        // The whole of row 2 selected, the current cell then in row 3.
        Press(2, 0);
        Press(3, from == "name" ? 1 : 3);
        if (from == "edit") {
            Type(QStringLiteral("x"));
            QVERIFY(Editor());
        }
        QStringList seen;
        QVERIFY(InHistory([] { KeyToFocus(Qt::Key_H, Qt::ControlModifier); }, [&](HistoryWindow& window) {
            seen << window.windowTitle();
            for (const QStringList& line : Lines(window))
                seen << line[HistoryWindow::SizeCol];
            window.reject();
        }));
        const QStringList expected = from == "empty" ? QStringList{"セーブファイル 3番の履歴", "3 バイト", "5 バイト"}
                                                     : QStringList{"セーブファイル 3番の履歴", "5 バイト"};
        QCOMPARE(seen, expected);
        QVERIFY(!Editor());
        // Row 3 is still the current one after the window has closed, and the open edit has ended.
        QCOMPARE(Current().first, 3);
    }

    // A damaged slot offers no history: its menu's item is off, and Ctrl+H says why.
    void aDamagedRowOffersNoHistory()
    {
        game_->PutSlot(1, "one", SavedAt(0));
        fs::create_directories(FsPath(game_->SlotFile(2)));
        QVERIFY(Open());
        QCOMPARE(Shown(2, 1), QStringLiteral("（破損）"));
        auto* menu = form_->findChild<QMenu*>(QStringLiteral("RowMenu"));
        QAction* history = menu->actions().last();
        // The damaged row first and then the sound one: the item has to be switched on again for
        // row 1, so its state is set at each opening.
        for (const int row : {2, 1}) {
            Press(row, 1);
            KeyToFocus(Qt::Key_Menu);
            QTRY_VERIFY(menu->isVisible());
            QCOMPARE(history->isEnabled(), row != 2);
            QTest::keyClick(menu, Qt::Key_Escape);
            QTRY_VERIFY(!menu->isVisible());
        }

        Press(2, 1);
        BoxAnswers watcher(BoxAnswers::Click(QStringLiteral("中止(&A)")));
        // False is expected here, as no window may open. The check still closes one that does, so
        // that it could not block the test.
        QVERIFY(!InHistory([] { KeyToFocus(Qt::Key_H, Qt::ControlModifier); }, [](HistoryWindow& window) {
            window.reject();
        }));
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen.first().title, QStringLiteral("エラー"));
        QCOMPARE(watcher.seen.first().text, QStringLiteral("セーブファイル 2番のフォルダが壊れているため使えません。"));
    }

    // One line a version, newest first: the save's own time, when and why it left, the
    // slot's name and comment of that moment as plain text, and its size.
    void historyWindowListsTheVersions()
    {
        // Saves of 10, 40 and 5 bytes with times a minute apart, so each line of the list can be
        // told by its size and its time.
        game_->PutSlot(1, "first save", SavedAt(0));
        game_->PutSlot(2, std::string(40, 'a'), SavedAt(1));
        game_->PutSlot(3, "third", SavedAt(2));
        QVERIFY(Open());
        keeper_->SetName(1, "ボブ");
        keeper_->SetComment(1, "<b>城</b>の前");
        keeper_->SetName(2, "アリス");
        keeper_->SetComment(2, "四十時間");
        keeper_->SetName(3, "キャロル");
        // Slot 1 changes three times: two pastes and a delete. Each one sends the save it had,
        // with the name and comment of that moment, to the history: first ボブ, then アリス, then キャロル.
        CopyOver(2, 1);
        CopyOver(3, 1);
        BoxAnswers yes(BoxAnswers::Click(QStringLiteral("はい(&Y)")));
        KeyToFocus(Qt::Key_Delete);

        QVERIFY(InHistoryOf(1, [&](HistoryWindow& window) {
            QCOMPARE(window.windowTitle(), QStringLiteral("セーブファイル 1番の履歴"));
            QVERIFY(window.isModal());
            // Centred over the main window; the sum of both distances may be 2 pixels, which
            // leaves room for rounding odd sizes.
            QVERIFY((window.geometry().center() - form_->geometry().center()).manhattanLength() <= 2);
            QTreeWidget* list = HistoryList(window);
            QStringList headers;
            for (int col = 0; col < list->columnCount(); ++col)
                headers << list->headerItem()->text(col);
            QCOMPARE(headers, (QStringList{"保護", "保存時刻", "置き換え", "プレーヤ名", "コメント", "サイズ"}));

            const QList<QStringList> lines = Lines(window);
            QCOMPARE(lines.size(), 3);
            const QList<QStringList> expected = {
                {"", "2024/05/06 09:07", "削除", "キャロル", "", "5 バイト"},
                {"", "2024/05/06 09:06", "貼り付け", "アリス", "四十時間", "40 バイト"},
                {"", "2024/05/06 09:05", "貼り付け", "ボブ", "<b>城</b>の前", "10 バイト"},
            };
            // This column holds the moment of the test's own run, which cannot be known
            // beforehand. The pattern checks the form of date and time and keeps the reason behind
            // them, which is then compared.
            const QRegularExpression leftAt(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2} (.+)$"));
            for (int line = 0; line < 3; ++line) {
                QStringList seen = lines[line];
                const QRegularExpressionMatch left = leftAt.match(seen[HistoryWindow::LeftCol]);
                QVERIFY2(left.hasMatch(), qPrintable(seen[HistoryWindow::LeftCol]));
                seen[HistoryWindow::LeftCol] = left.captured(1);
                QCOMPARE(seen, expected[line]);
            }

            QCOMPARE(QApplication::focusWidget(), list);
            QCOMPARE(CurrentLine(window), 0);
            QCOMPARE(list->accessibleName(), QStringLiteral("履歴"));
            // The text for an empty list must be hidden as long as there are lines, and the
            // description for a screen reader must be empty as well.
            QCOMPARE(EmptyLine(window), QString());
            QCOMPARE(list->accessibleDescription(), QString());
            const QList<std::pair<QString, QString>> buttons = {
                {widget_names::RestoreButton, "この版に戻す(&R)"},
                {widget_names::KeepButton, "保護(&P)"},
                {widget_names::CloseButton, "閉じる"},
            };
            for (const auto& [name, text] : buttons) {
                QPushButton* button = HistoryButton(window, name);
                QVERIFY2(button, qPrintable(name));
                QCOMPARE(button->text(), text);
                // A screen reader gets the caption without the letter in brackets; 閉じる has none,
                // so both removals leave it as it is.
                QCOMPARE(button->accessibleName(), QString(text).remove(QStringLiteral("(&R)")).remove(QStringLiteral("(&P)")));
                QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(name));
                QVERIFY(button->isEnabled());
            }
            QVERIFY(!HistoryButton(window, widget_names::KeepButton)->isChecked());
            CheckLayoutRules(window);
            window.reject();
        }));
    }

    void sizeText_data()
    {
        QTest::addColumn<qulonglong>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0ULL << "0 バイト";
        QTest::newRow("a small save") << 40ULL << "40 バイト";
        QTest::newRow("just under 1 KB") << 1023ULL << "1023 バイト";
        QTest::newRow("1 KB") << 1024ULL << "1.0 KB";
        // 1300000 / 1048576 is 1.24, shown as 1.2; from 10 on the decimals go, so 64 MB has none.
        // Below 1024 the bytes are shown as they are.
        QTest::newRow("a tenth shown below 10") << 1300000ULL << "1.2 MB";
        QTest::newRow("whole numbers from 10") << 64ULL * 1024 * 1024 << "64 MB";
        QTest::newRow("a gigabyte and a half") << 1536ULL * 1024 * 1024 << "1.5 GB";
    }

    void sizeText()
    {
        QFETCH(qulonglong, bytes);
        QFETCH(QString, text);
        QCOMPARE(HistoryWindow::SizeText(bytes), text);
    }

    // Arrows, Home and End move in the list; Enter (or a double-click, or the button's key)
    // asks, and on Yes the line's version is the slot's save again, the row shows it, and the
    // save it replaced is the newest line.
    void enterRestoresTheCurrentLine_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer");
        QTest::newRow("Enter, Yes") << "Enter" << "はい(&Y)";
        QTest::newRow("Enter, No") << "Enter" << "いいえ(&N)";
        QTest::newRow("a double-click, Yes") << "double-click" << "はい(&Y)";
        QTest::newRow("Alt+R, Yes") << "Alt+R" << "はい(&Y)";
    }

    void enterRestoresTheCurrentLine()
    {
        QFETCH(QString, how);
        QFETCH(QString, answer);
        // Slots 1 to 4 hold v0 to v3, saved from 09:05 to 09:08. After the three pastes slot 1 has
        // v3, and its history from the top is v2, v1 and v0.
        for (int slot = 1; slot <= 4; ++slot)
            game_->PutSlot(slot, "v" + std::to_string(slot - 1), SavedAt(slot - 1));
        QVERIFY(Open());
        // Named before the first paste, so the name belongs to v0 and must come back with it.
        keeper_->SetName(1, "初め");
        for (int from = 2; from <= 4; ++from)
            CopyOver(from, 1);
        QCOMPARE(Shown(1, 2), QStringLiteral("2024/05/06 09:08"));

        BoxAnswers boxes(BoxAnswers::Click(answer));
        QVERIFY(InHistoryOf(1, [&](HistoryWindow& window) {
            QList<int> moves;
            for (const Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_Up, Qt::Key_Home, Qt::Key_End}) {
                KeyToFocus(key);
                moves << CurrentLine(window);
            }
            QCOMPARE(moves, (QList<int>{1, 2, 1, 0, 2}));
            QCOMPARE(Lines(window)[2][HistoryWindow::NameCol], QStringLiteral("初め"));
            QTreeWidget* list = HistoryList(window);
            if (how == "Enter") {
                KeyToFocus(Qt::Key_Return);
            } else if (how == "double-click") {
                const QPoint line = list->visualItemRect(list->topLevelItem(2)).center();
                // An ordinary click on the line first, as in a real double-click.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, line);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, line);
            } else {
                // The mnemonic presses the button as a click does, a moment later.
                KeyToFocus(Qt::Key_R, Qt::AltModifier);
                QTRY_COMPARE(boxes.seen.size(), 1);
            }
            QVERIFY(ActiveAgain(window));
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen.first().title, QStringLiteral("確認"));
            QCOMPARE(boxes.seen.first().text, QStringLiteral("セーブファイル 1番を 2024/05/06 09:05 の版に戻しますか？"));
            QCOMPARE(boxes.seen.first().defaultButton, QStringLiteral("はい(&Y)"));
            QStringList sizesAndReasons;
            // Joins the save's own time with the reason: section(' ', 2) drops the date and the
            // time of leaving, which depend on the moment of the run.
            for (const QStringList& line : Lines(window))
                sizesAndReasons << line[HistoryWindow::SaveTimeCol] + " " + line[HistoryWindow::LeftCol].section(' ', 2);
            if (answer == "はい(&Y)") {
                // v0 has left the list for the slot and v3 has come in at the top, so there are
                // still three lines, and the current one is the newest.
                QCOMPARE(sizesAndReasons, (QStringList{"2024/05/06 09:08 履歴から戻す", "2024/05/06 09:07 貼り付け",
                                                       "2024/05/06 09:06 貼り付け"}));
                QCOMPARE(CurrentLine(window), 0);
            } else {
                QCOMPARE(sizesAndReasons, (QStringList{"2024/05/06 09:07 貼り付け", "2024/05/06 09:06 貼り付け",
                                                       "2024/05/06 09:05 貼り付け"}));
                // After No nothing has moved: the current line is still the oldest version, which
                // was asked about.
                QCOMPARE(CurrentLine(window), 2);
            }
            // Not checked for Alt+R, which presses the button itself; after the other two ways the
            // list has the focus again.
            if (how != "Alt+R")
                QCOMPARE(QApplication::focusWidget(), list);
            KeyToFocus(Qt::Key_Escape);
            QVERIFY(!window.isVisible());
        }));
        if (answer == "はい(&Y)") {
            QCOMPARE(ReadFile(game_->SlotFile(1)), std::string("v0"));
            QCOMPARE(Shown(1, 2), QStringLiteral("2024/05/06 09:05"));
            // The restored version brings its name along; the pastes had replaced it in the row.
            QCOMPARE(Shown(1, 1), QStringLiteral("初め"));
        } else {
            QCOMPARE(ReadFile(game_->SlotFile(1)), std::string("v3"));
            QCOMPARE(Shown(1, 2), QStringLiteral("2024/05/06 09:08"));
        }
    }

    // The window opens tall enough for the twenty versions a slot keeps, and each column but
    // the comment's is wide enough for its widest text, again after a restore adds a longer one.
    void everyVersionAndTextShowsWhole()
    {
        game_->PutSlot(1, "one", SavedAt(0));
        game_->PutSlot(2, "v0", SavedAt(0));
        QVERIFY(Open());
        keeper_->SetName(1, "長めのプレーヤ名");
        for (int version = 1; version <= 20; ++version) {
            // Changes slot 2's file while the program is open, and the copy that follows has to
            // take what is there at that moment.
            game_->PutSlot(2, "v" + std::to_string(version), SavedAt(version));
            // The last paste gives slot 1 a name longer than any version's.
            if (version == 20)
                keeper_->SetName(2, "もっとずっと長いプレーヤの名前");
            CopyOver(2, 1);
        }
        // Names the first text that is wider than its cell, with its line and its room in pixels,
        // so a failure says what did not fit; an empty result means that all do.
        const auto showsWhole = [](HistoryWindow& window) {
            QTreeWidget* list = HistoryList(window);
            // The margin that item views leave on both sides of a text: the style's focus frame
            // margin and one more pixel, left and right.
            const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
            for (int line = 0; line < list->topLevelItemCount(); ++line) {
                for (int column = 0; column < HistoryWindow::ColumnCount; ++column) {
                    if (column == HistoryWindow::CommentCol)
                        continue;
                    const QString text = list->topLevelItem(line)->text(column);
                    const int room = list->visualRect(list->model()->index(line, column)).width() - margins;
                    if (list->fontMetrics().horizontalAdvance(text) > room)
                        return QStringLiteral("line %1: \"%2\" in %3 px").arg(line).arg(text).arg(room);
                }
            }
            return QString();
        };

        BoxAnswers yes(BoxAnswers::Click(QStringLiteral("はい(&Y)")));
        QVERIFY(InHistoryOf(1, [&](HistoryWindow& window) {
            QTreeWidget* list = HistoryList(window);
            QCOMPARE(list->topLevelItemCount(), 20);
            QVERIFY(!list->verticalScrollBar()->isVisible());
            QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->topLevelItem(19))));
            QCOMPARE(showsWhole(window), QString());
            QCOMPARE(Lines(window)[19][HistoryWindow::NameCol], QStringLiteral("長めのプレーヤ名"));

            KeyToFocus(Qt::Key_End);
            KeyToFocus(Qt::Key_Return);
            QVERIFY(ActiveAgain(window));
            QCOMPARE(Lines(window)[0][HistoryWindow::NameCol], QStringLiteral("もっとずっと長いプレーヤの名前"));
            QCOMPARE(showsWhole(window), QString());
            window.reject();
        }));
        QCOMPARE(ReadFile(game_->SlotFile(1)), std::string("one"));
    }

    // 保護 marks the current line's version as kept, and again releases it; the button shows
    // the current line's state, and the mark stays for the next opening.
    void protectTogglesTheCurrentLine()
    {
        game_->PutSlot(1, "one", SavedAt(0));
        game_->PutSlot(2, "two", SavedAt(1));
        game_->PutSlot(3, "three", SavedAt(2));
        QVERIFY(Open());
        CopyOver(2, 1);
        CopyOver(3, 1);
        // The first column of every line from top to bottom: ＊ for a kept version, empty for
        // another.
        const auto marks = [](const HistoryWindow& window) {
            QStringList seen;
            for (const QStringList& line : Lines(window))
                seen << line[HistoryWindow::KeptCol];
            return seen;
        };
        QVERIFY(InHistoryOf(1, [&](HistoryWindow& window) {
            QPushButton* keep = HistoryButton(window, widget_names::KeepButton);
            QVERIFY(keep->isCheckable());
            // The mnemonic presses the button as a click does, a moment later.
            KeyToFocus(Qt::Key_P, Qt::AltModifier);
            QTRY_COMPARE(marks(window), (QStringList{"＊", ""}));
            QVERIFY(keep->isChecked());
            // Back on the list, on the same line: the next Enter restores the version looked at.
            QTreeWidget* list = HistoryList(window);
            QCOMPARE(QApplication::focusWidget(), list);
            QCOMPARE(CurrentLine(window), 0);
            // The mark is a bare sign in the list, so the cell carries a word for a screen reader.
            QCOMPARE(list->topLevelItem(0)->data(HistoryWindow::KeptCol, Qt::AccessibleTextRole).toString(),
                     QStringLiteral("保護"));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualItemRect(list->topLevelItem(1)).center());
            QCOMPARE(CurrentLine(window), 1);
            QVERIFY(!keep->isChecked());
            KeyToFocus(Qt::Key_Up);
            QVERIFY(keep->isChecked());
            window.reject();
        }));
        // A new opening reads the marks again, so this shows that the mark was stored and did not
        // live in the first window alone.
        QVERIFY(InHistoryOf(1, [&](HistoryWindow& window) {
            QCOMPARE(marks(window), (QStringList{"＊", ""}));
            QPushButton* keep = HistoryButton(window, widget_names::KeepButton);
            QVERIFY(keep->isChecked());
            QTest::mouseClick(keep, Qt::LeftButton);
            QCOMPARE(marks(window), (QStringList{"", ""}));
            QVERIFY(!keep->isChecked());
            window.reject();
        }));
    }

    // Up and Down from a button go back to the list, on its line, and never onto この版に戻す:
    // Enter restores only the version the user last looked at. Each button names its keys.
    void upAndDownInTheHistoryGoBackToTheList()
    {
        game_->PutSlot(1, "one", SavedAt(0));
        game_->PutSlot(2, "two", SavedAt(1));
        game_->PutSlot(3, "three", SavedAt(2));
        QVERIFY(Open());
        CopyOver(2, 1);
        CopyOver(3, 1);
        BoxAnswers no(BoxAnswers::Click(QStringLiteral("いいえ(&N)")));
        QVERIFY(InHistoryOf(1, [&](HistoryWindow& window) {
            QTreeWidget* list = HistoryList(window);
            KeyToFocus(Qt::Key_Down);
            QCOMPARE(CurrentLine(window), 1);
            for (const QString& name : {widget_names::KeepButton, widget_names::CloseButton}) {
                for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
                    // The focus is put on the button by hand. The arrow then brings it back to the
                    // list, and the current line must not move by that first key.
                    HistoryButton(window, name)->setFocus();
                    KeyToFocus(key);
                    QCOMPARE(QApplication::focusWidget(), list);
                    QCOMPARE(CurrentLine(window), 1);
                }
            }
            KeyToFocus(Qt::Key_Return);
            QVERIFY(ActiveAgain(window));
            QCOMPARE(no.seen.size(), 1);
            QCOMPARE(no.seen.first().text, QStringLiteral("セーブファイル 1番を %1 の版に戻しますか？")
                                               .arg(Lines(window)[1][HistoryWindow::SaveTimeCol]));

            // The keys that each button's tooltip has to name, with one or more for a button.
            const QList<std::pair<QString, QStringList>> keys = {
                {widget_names::RestoreButton, {"Enter", "Alt+R"}},
                {widget_names::KeepButton, {"Alt+P"}},
                {widget_names::CloseButton, {"Esc"}},
            };
            for (const auto& [name, named] : keys)
                for (const QString& key : named)
                    QVERIFY2(HistoryButton(window, name)->toolTip().contains(key), qPrintable(name + " " + key));
            window.reject();
        }));
    }

    void historyWindowCloses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("閉じる clicked") << "click";
        QTest::newRow("Tab to 閉じる, Space") << "Tab";
    }

    void historyWindowCloses()
    {
        QFETCH(QString, how);
        game_->PutSlot(1, "one", SavedAt(0));
        QVERIFY(Open());
        QVERIFY(InHistoryOf(1, [&](HistoryWindow& window) {
            QPushButton* close = HistoryButton(window, widget_names::CloseButton);
            // Slot 1's save was never replaced, so there is no version to show, and the two
            // buttons that need a version are off.
            QCOMPARE(Lines(window).size(), 0);
            // The empty list says so in its first line, and to a screen reader.
            QCOMPARE(EmptyLine(window), QStringLiteral("履歴はありません"));
            QCOMPARE(HistoryList(window)->accessibleDescription(), QStringLiteral("履歴はありません"));
            QVERIFY(!HistoryButton(window, widget_names::RestoreButton)->isEnabled());
            QVERIFY(!HistoryButton(window, widget_names::KeepButton)->isEnabled());
            if (how == "Esc") {
                KeyToFocus(Qt::Key_Escape);
            } else if (how == "click") {
                QTest::mouseClick(close, Qt::LeftButton);
            } else {
                // One Tab leads from the list straight to this button, as the two others are
                // disabled and are passed over.
                KeyToFocus(Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), close);
                KeyToFocus(Qt::Key_Space);
            }
            QVERIFY(!window.isVisible());
        }));
        QVERIFY(ActiveAgain(*form_));
        QCOMPARE(QApplication::focusWidget(), grid_);
    }

    // While the game runs, the launched slot's history is there to see, not to restore.
    void restoreIsOffWhileTheGameRuns()
    {
        game_->PutSlot(1, "one", SavedAt(0));
        game_->PutSlot(2, "two", SavedAt(1));
        InstallStandInGame(("until=" + GoOn() + ";quit").c_str());
        QVERIFY(Open());
        // Gives slot 1 one version in its history, "one", with "two" as its save; that save must
        // still be there at the end.
        CopyOver(2, 1);
        Press(1, 1);

        bool checked = false;
        bool opened = false;
        QList<SeenBox> boxesWhileBusy;
        QTimer whileRunning;
        connect(&whileRunning, &QTimer::timeout, this, [&] {
            if (!keeper_->Busy() || checked)
                return;
            // Set before the history opens: the window runs an event loop of its own in which the
            // timer goes on firing.
            checked = true;
            // Says Yes to any question, so a restore that was offered after all would go through
            // and show in slot 1's file.
            BoxAnswers watcher(BoxAnswers::Click(QStringLiteral("はい(&Y)")));
            opened = InHistoryOf(1, [&](HistoryWindow& window) {
                QCOMPARE(Lines(window).size(), 1);
                QVERIFY(!HistoryButton(window, widget_names::RestoreButton)->isEnabled());
                // Enter on the line must do nothing while the button is off; Esc then closes the
                // window, and the game may go on.
                KeyToFocus(Qt::Key_Return);
                KeyToFocus(Qt::Key_Escape);
            });
            boxesWhileBusy = watcher.seen;
            LetTheGameQuit();
        });
        whileRunning.start(20);
        form_->findChild<QPushButton*>(widget_names::StartButton)->click();

        QVERIFY(checked);
        QVERIFY(opened);
        QVERIFY(boxesWhileBusy.isEmpty());
        QCOMPARE(ReadFile(game_->SlotFile(1)), std::string("two"));
    }

    // The whole way: slot 1 played three times with the stand-in game, its history opened
    // with Ctrl+H, the oldest version restored with End, Enter and Yes.
    void playThreeTimesThenRestoreTheFirstSave()
    {
        InstallStandInGame("save=first play;quit");
        QVERIFY(Open());
        auto* start = form_->findChild<QPushButton*>(widget_names::StartButton);
        BoxAnswers yes(BoxAnswers::Click(QStringLiteral("はい(&Y)")));
        for (const char* script : {"save=first play;quit", "save=second play;quit", "save=third play;quit"}) {
            // Replaces the script before each start, so that every run writes a save of its own.
            game_->variables.Set("VARDO_QUIL_SCRIPT", script);
            start->click();
            QTRY_VERIFY(!keeper_->Busy());
        }
        QCOMPARE(ReadFile(game_->SlotFile(1)), std::string("third play"));
        // The start button asks no question, so the watcher's first box will be the one about
        // restoring.
        QCOMPARE(yes.seen.size(), 0);

        QVERIFY(InHistoryOf(1, [&](HistoryWindow& window) {
            QStringList sizes;
            for (const QStringList& line : Lines(window))
                sizes << line[HistoryWindow::SizeCol] + " " + line[HistoryWindow::LeftCol].section(' ', 2);
            // The list holds "second play" with 11 bytes above "first play" with 10, each replaced
            // when the next game ended. The third save is in the slot and so not in the list.
            QCOMPARE(sizes, (QStringList{"11 バイト ゲーム終了", "10 バイト ゲーム終了"}));
            KeyToFocus(Qt::Key_End);
            KeyToFocus(Qt::Key_Return);
            QVERIFY(ActiveAgain(window));
            QCOMPARE(yes.seen.size(), 1);
            // Still two lines: the first save has left the list and the third has come in.
            QCOMPARE(Lines(window).size(), 2);
            KeyToFocus(Qt::Key_Escape);
        }));
        QCOMPARE(ReadFile(game_->SlotFile(1)), std::string("first play"));
        QCOMPARE(Shown(1, 2), Q(SaveTimeText(game_->SlotFile(1), keeper_->TimeFormat())));
    }
};

// Makes the QApplication and runs the tests. The class with Q_OBJECT is defined in this source
// file, so its moc output has to be included after it.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
