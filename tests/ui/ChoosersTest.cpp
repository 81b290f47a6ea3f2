/*
 * Drives the folder choosers and the new-folder dialog as a user would, by keys, clicks and tree
 * selections, over folders made in a temporary place, and checks what ends up chosen, shown and
 * enabled. init() builds the folders, the environment and the program's windows anew for each test
 * and data row, and cleanup() takes them down. A test finds controls by object name through Child,
 * moves the tree with SelectFolder or input events, then reads ChosenFolder and the buttons. A
 * modal dialog holds the test inside click() or exec(), so the ModalAnswers that ends it has to be
 * made before that call.
 */
#include <filesystem>
#include <functional>
#include <memory>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "BoxText.h"
#include "Child.h"
#include "LayoutRules.h"
#include "ModalAnswers.h"
#include "Typing.h"
#include "WindowsOf.h"
#include "support/GameInstall.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#ifndef _WIN32
#include "support/GamePrefix.h"
#endif
#include "support/ScopedVariable.h"
#include "support/TempFolder.h"
#include "ui/FolderTree.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgramWindows.h"
#include "ui/ShortenedPath.h"
#include "ui/ExportChooser.h"
#include "ui/NewFolderDialog.h"
#include "ui/ImportChooser.h"
#include "ui/PrefixChooser.h"
#include "ui/QtUserInterface.h"

namespace {

// The separator the choosers show in paths: the system's own.
#ifdef _WIN32
const QString Separator = QStringLiteral("\\");
#else
const QString Separator = QStringLiteral("/");
#endif

// QString::fromStdString reads the bytes as UTF-8, which is how the program's paths are written,
// so Japanese names survive the comparison.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The captions of the rows below parent that the tree holds now, without reading anything.
QStringList Captions(const QAbstractItemModel& model, const QModelIndex& parent)
{
    // fetchMore is not called here, so a test first selects something below a folder to have its
    // rows there. An invalid parent stands for the model's root: Captions(model, {}) gives the top
    // rows.
    QStringList captions;
    for (int row = 0; row < model.rowCount(parent); ++row)
        captions << model.index(row, 0, parent).data().toString();
    return captions;
}

// Empty when nothing or more than one row is selected, so comparing it with a name also checks
// that the selection is a single one.
QString SelectedCaption(const FolderTree& tree)
{
    const QModelIndexList selected = tree.selectionModel()->selectedIndexes();
    return selected.size() == 1 ? selected.first().data().toString() : QString();
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, on one object, so whatever a test
// may change lives in members that init() fills again. A slot named like a test with _data at its
// end gives that test its rows.
class ChoosersTest : public QObject {
    Q_OBJECT

private:
    // What the tests write lies below this folder. It is null between cleanup() and the next
    // init(), and so also while a _data slot runs; rows therefore hold relative names, and the
    // test itself calls Path().
    std::unique_ptr<TempFolder> temp_;
    std::unique_ptr<ScopedVariables> variables_;
    std::string appDir_;
    std::unique_ptr<ProgramWindows> program_;
    // These point at windows taken from program_, so they must not be used once program_ is reset,
    // in cleanup() or in the middle of a test.
    ExportChooser* exportChooser_ = nullptr;
    NewFolderDialog* newFolderDialog_ = nullptr;
    ImportChooser* importChooser_ = nullptr;

    std::string Path(const std::string& relative) const { return *temp_ / relative; }
    // Missing parents are made too, and a folder that is there already is accepted, so tests can
    // name siblings in any order.
    void MakeFolder(const std::string& relative) { std::filesystem::create_directories(FsPath(Path(relative))); }

    // Answers the new-folder dialog with the name, and notes the text of a message box that
    // may follow it.
    struct NewFolderAnswer {
        // Both answers are armed together because the box, if it comes, appears inside the same
        // click() that opened the dialog. When none comes, boxText keeps what it held, so a string
        // that starts empty and stays empty means no box. The string must outlive this object.
        NewFolderAnswer(const QString& name, QString* boxText)
            : dialog(
                  [name](NewFolderDialog& form) {
                      // The name goes in before the click: Button1 is disabled while the field is
                      // empty, and click() on a disabled button does nothing, which would leave
                      // the dialog open and the test waiting.
                      Type(Child<QLineEdit>(form, "Edit1"), name);
                      Child<QPushButton>(form, "Button1")->click();
                  },
                  Showings::NextOnly),
              box(
                  [boxText](QMessageBox& shown) {
                      *boxText = BoxText(shown);
                      // The text is copied before the click, and the click ends the box's own
                      // event loop; until then the test's call does not return.
                      shown.buttons().first()->click();
                  },
                  Showings::NextOnly)
        {
        }

        ModalAnswers<NewFolderDialog> dialog;
        ModalAnswers<QMessageBox> box;
    };

private slots:
    // Runs once, ahead of the first init(), so the font is set before any window of these tests is
    // built.
    void initTestCase() { MessageBoxes::SetWindowFont(); }

    // The order counts: the game, the folders and the variables come first, because the windows
    // made at the end find the home folder and the Wine drives through them.
    void init()
    {
        temp_ = std::make_unique<TempFolder>();
        variables_ = std::make_unique<ScopedVariables>();
#ifdef _WIN32
        game_install::Install(Path("games"));
#else
        // A home folder and a Wine prefix with the game, as Wine lays it out: c: inside it,
        // d: elsewhere, z: the root, and devices that are no drives.
        MakeFolder("home");
        MakeGamePrefix(Path("prefix"));
        MakeFolder("elsewhere");
        namespace fs = std::filesystem;
        fs::create_directory_symlink(FsPath(Path("elsewhere")), FsPath(Path("prefix/dosdevices/d:")));
        fs::create_directory_symlink("/", FsPath(Path("prefix/dosdevices/z:")));
        // The name c:: begins just as the drive c: does, so a test of the letter and the first
        // colon alone would take this device for a drive.
        fs::create_symlink("/dev/null", FsPath(Path("prefix/dosdevices/c::")));
        fs::create_symlink("/dev/ttyS0", FsPath(Path("prefix/dosdevices/com1")));
        variables_->Set("HOME", Path("home"));
        variables_->Set("WINEPREFIX", Path("prefix"));
#endif
        // Kept with its separator at the end, so a file name can be put straight after it.
        appDir_ = Path("Prog") + platform::PathSeparator;
        MakeFolder("Prog");
        program_ = std::make_unique<ProgramWindows>();
        ProgramWindows::OverKeeper& windows = program_->Open();
        // The path names a program file in Prog that is not made here; its folder is the one the
        // choosers must refuse as the program's own. If Start fails, QVERIFY leaves init() before
        // the pointers are set, and Qt Test does not run the test function.
        QVERIFY(windows.mainWindow.Start(appDir_ + "QUILPIK"));
        // Reaching for a window makes it, so all three dialogs exist after init(). A test about
        // the moment a dialog is made needs a program of its own.
        exportChooser_ = &*windows.exportChooser;
        newFolderDialog_ = &*windows.newFolderDialog;
        importChooser_ = &*windows.importChooser;
    }

    // Undoes init() backwards: the windows go while their folders and variables still stand, and
    // the temporary folder goes last, when nothing shown refers to it any more.
    void cleanup()
    {
        program_.reset();
#ifdef _WIN32
        game_install::Uninstall();
#endif
        variables_.reset();
        temp_.reset();
    }

    // The label's width is given as a text rather than in pixels, so the rows hold for whatever
    // font is in use: the label is as wide as that text, and the longest form that fits must come
    // back.
    void ShortensFromTheLeftAndNeverCutsTheName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("fitting");  // the label is just as wide as this text
        QTest::addColumn<QString>("shown");

        const QChar backslash('\\');
        const QChar slash('/');
        const QString backup = QStringLiteral("C:\\Games\\Sets\\Backup");
        QTest::newRow("fits") << backup << backslash << backup << backup;
        // The whole path is wider than the label, so the folder next to the drive, Games, gives
        // way to the dots while Sets stays.
        QTest::newRow("first folder goes") << backup << backslash << "C:\\...\\Sets\\Backup" << "C:\\...\\Sets\\Backup";
        QTest::newRow("all folders go") << backup << backslash << "C:\\...\\Backup" << "C:\\...\\Backup";
        // With no folder left to drop, the drive goes next, and the dots stand at the front.
        QTest::newRow("drive goes") << backup << backslash << "...\\Backup" << "...\\Backup";
        QTest::newRow("name alone") << backup << backslash << "Backup" << "Backup";
        // Nothing fits into the width of a single B, yet the name comes back whole: running over
        // the label is preferred to a name cut short.
        QTest::newRow("name never cut") << backup << backslash << "B" << "Backup";
        // There is no folder between the drive and the name, so C:\...\Backup would be longer than
        // the path itself; the next shorter form is the one without the drive.
        QTest::newRow("drive and name") << "C:\\Backup" << backslash << "...\\Backup" << "...\\Backup";
        // A drive's root has no name after its separator, so there is nothing to shorten to and it
        // stays whole at any width.
        QTest::newRow("root kept") << "C:\\" << backslash << "C" << "C:\\";
        QTest::newRow("linux folder goes") << "/home/user/Backup" << slash << "/.../user/Backup"
                                           << "/.../user/Backup";
        QTest::newRow("linux root goes") << "/home/user/Backup" << slash << ".../Backup" << ".../Backup";
        // With "/" as the separator the backslash is an ordinary character of the name a\b.
        // Splitting there would show a folder that does not exist.
        QTest::newRow("backslash inside a linux name") << "/home/a\\b" << slash << ".../a\\b" << ".../a\\b";
        QTest::newRow("japanese") << "/ホーム/セーブファイル/予備" << slash << "/.../予備" << "/.../予備";
        QTest::newRow("empty") << "" << slash << "" << "";
    }

    void ShortensFromTheLeftAndNeverCutsTheName()
    {
        QFETCH(QString, path);
        QFETCH(QChar, separator);
        QFETCH(QString, fitting);
        QFETCH(QString, shown);
        const QFontMetrics metrics(MessageBoxes::WindowFont());
        // The width passed is exactly that of the fitting text, measured with the same metrics, so
        // a form that fills the label to the last pixel must count as fitting.
        QCOMPARE(ShortenedPath(path, metrics, metrics.horizontalAdvance(fitting), separator), shown);
    }

    void TreeStartsWithTheComputerOpenAndNothingChosen()
    {
#ifdef _WIN32
        QSKIP("on Windows the computer holds the drives, which differ from machine to machine");
#endif
        const QAbstractItemModel& model = *Child<FolderTree>(*exportChooser_, "FTVEx1")->model();
        // The tree has a single top row, the computer; an invalid index asks for that level.
        QCOMPARE(Captions(model, {}), QStringList{QStringLiteral("コンピュータ")});
        const QModelIndex computer = model.index(0, 0);
        QVERIFY(Child<FolderTree>(*exportChooser_, "FTVEx1")->isExpanded(computer));
        // The order is part of the check: the root, the home folder by its full path, then the
        // drives of the prefix by letter.
        QCOMPARE(Captions(model, computer),
                 (QStringList{QStringLiteral("/"), Q(Path("home")), QStringLiteral("C:\\"), QStringLiteral("D:\\")}));
        QVERIFY(!Child<FolderTree>(*exportChooser_, "FTVEx1")->selectionModel()->hasSelection());
        // An empty ChosenFolder is the state with nothing chosen, and in both choosers it keeps OK
        // disabled.
        QVERIFY(exportChooser_->ChosenFolder.empty());
        QVERIFY(!Child<QPushButton>(*exportChooser_, "Button2")->isEnabled());
        QVERIFY(!Child<QPushButton>(*importChooser_, "Button1")->isEnabled());
    }

    // A set kept at home or in the prefix's drives is below that place, one step from the
    // computer, and the choosers' rules hold there as anywhere.
    void HomeAndWineDrivesAreOneStepAway_data()
    {
        QTest::addColumn<QString>("set");  // below the temporary folder
        QTest::addColumn<QString>("place");  // the caption of the place, "~" for home
        // The home folder's path is not known yet, since init() makes it only after the rows are
        // collected, so a mark stands for it until the test runs.
        QTest::newRow("home") << "home/QuilPik sets/Mine" << "~";
        QTest::newRow("C:") << "prefix/drive_c/users/mai/Sets/Mine" << QStringLiteral("C:\\");
        QTest::newRow("D:") << "elsewhere/Mine" << QStringLiteral("D:\\");
    }

    void HomeAndWineDrivesAreOneStepAway()
    {
#ifdef _WIN32
        QSKIP("on Windows the computer holds the drives themselves, and no Wine prefix");
#endif
        QFETCH(QString, set);
        QFETCH(QString, place);
        if (place == QStringLiteral("~"))
            place = Q(Path("home"));
        const std::string path = Path(set.toStdString());
        // The settings file makes the folder a set, without which the import chooser's OK would
        // stay disabled. WriteFile makes the folders above it.
        WriteFile(path + "/QUILPIK.INI", "");
        for (FolderChooser* form : std::initializer_list<FolderChooser*>{exportChooser_, importChooser_}) {
            FolderTree& tree = *Child<FolderTree>(*form, "FTVEx1");
            QVERIFY(tree.SelectFolder(path));
            QModelIndex top = tree.currentIndex();
            // Climbs until the row's parent is the computer, the one row without a parent. From
            // home/QuilPik sets/Mine that is two steps: QuilPik sets, then the home folder. The
            // same set also lies below "/", so the comparison that follows shows that the nearer
            // place was taken.
            while (top.parent().isValid() && top.parent().parent().isValid())
                top = top.parent();
            QCOMPARE(top.data().toString(), place);
            QCOMPARE(form->ChosenFolder, path);

            // The key goes to the form rather than to the tree, and the refresh must bring back
            // the same path and the same selected row.
            QTest::keyClick(form, Qt::Key_F5);
            QCOMPARE(form->ChosenFolder, path);
            QCOMPARE(SelectedCaption(tree), QStringLiteral("Mine"));
        }
        QVERIFY(Child<QPushButton>(*exportChooser_, "Button2")->isEnabled());
        QVERIFY(Child<QPushButton>(*importChooser_, "Button1")->isEnabled());
        QVERIFY(Child<QLabel>(*exportChooser_, "Label2")->text().endsWith(QStringLiteral("/Mine")));
    }

    void TreeShowsEveryFolderSortedAndNoFiles()
    {
        // Made out of order, and with names that tell the sorting rules apart: comparing character
        // by character puts a10 before a9, while the expected list has a9 first because 9 is less
        // than 10. The hidden folder is listed like the others.
        for (const char* name : {"Many/b", "Many/a10", "Many/a9", "Many/.hidden", "Many/A1"})
            MakeFolder(name);
        WriteFile(Path("Many/file"), "x");
        // Selecting a folder makes the tree read its parent, so the rows of Many are there for
        // Captions.
        QVERIFY(Child<FolderTree>(*exportChooser_, "FTVEx1")->SelectFolder(Path("Many/b")));
        const QModelIndex many = Child<FolderTree>(*exportChooser_, "FTVEx1")->currentIndex().parent();
        QCOMPARE(Captions(*Child<FolderTree>(*exportChooser_, "FTVEx1")->model(), many),
                 (QStringList{".hidden", "A1", "a9", "a10", "b"}));
    }

    // Which folders OK takes: the export chooser any folder but the program's own, the import
    // chooser only a folder with a set's settings file, again not the program's own.
    void OkFollowsTheChosenFolder_data()
    {
        // The last row's empty name becomes an empty path, not the temporary folder, which is how
        // SelectFolder is told to take the computer.
        QTest::addColumn<QString>("folder");  // below the temporary folder; empty for the computer
        QTest::addColumn<bool>("exportOk");
        QTest::addColumn<bool>("importOk");
        QTest::newRow("program's folder") << "Prog" << false << false;
        // Where case counts, PROG is another folder than Prog, so both choosers take it; its own
        // settings file is what makes it good for import.
        QTest::newRow("program's folder in other case") << "PROG" << true << true;
        QTest::newRow("folder with a set") << "Set" << true << true;
        QTest::newRow("folder without a set") << "Plain" << true << false;
        // Something by the right name is there, but a folder is no settings file, so import
        // refuses while export does not care.
        QTest::newRow("settings name is a folder") << "IniFolder" << true << false;
        QTest::newRow("computer") << "" << false << false;
    }

    void OkFollowsTheChosenFolder()
    {
        QFETCH(QString, folder);
        QFETCH(bool, exportOk);
        QFETCH(bool, importOk);
#ifdef _WIN32
        if (folder == QStringLiteral("PROG"))
            QSKIP("Windows does not tell folder names apart by case");
#endif
        // The program's folder gets a settings file as well, so that the import chooser's refusal
        // can come only from its being the program's own and not from a missing file.
        WriteFile(Path("Prog/QUILPIK.INI"), "");
        WriteFile(Path("PROG/QUILPIK.INI"), "");
        WriteFile(Path("Set/QUILPIK.INI"), "");
        MakeFolder("Plain");
        MakeFolder("IniFolder/QUILPIK.INI");
        const std::string path = folder.isEmpty() ? std::string() : Path(folder.toStdString());

        // From a chosen folder that OK takes, so that each case has to change the state.
        const std::initializer_list<FolderChooser*> choosers{exportChooser_, importChooser_};
        for (FolderChooser* form : choosers) {
            QVERIFY(Child<FolderTree>(*form, "FTVEx1")->SelectFolder(Path("Set")));
            QVERIFY(Child<FolderTree>(*form, "FTVEx1")->SelectFolder(path));
            // Both selections must have taken effect before the buttons are read; otherwise a
            // button could be judged by the folder Set chosen first.
            QCOMPARE(form->ChosenFolder, path);
        }
        QCOMPARE(Child<QPushButton>(*exportChooser_, "Button2")->isEnabled(), exportOk);
        QCOMPARE(Child<QPushButton>(*importChooser_, "Button1")->isEnabled(), importOk);
    }

    void ClickingAFolderChoosesIt()
    {
        // The two long parents make the path wider than the label, so the end of the test sees a
        // shortened text.
        const std::string deep = "a-rather-long-folder-name/another-long-folder-name/Chosen";
        MakeFolder(deep);
        MakeFolder("a-rather-long-folder-name/another-long-folder-name/Other");
        exportChooser_->show();
        // Row positions are settled only for a window that is laid out and on screen, and the
        // click below needs them.
        QVERIFY(QTest::qWaitForWindowExposed(exportChooser_));
        FolderTree& tree = *Child<FolderTree>(*exportChooser_, "FTVEx1");
        QVERIFY(tree.SelectFolder(Path(deep)));
        // Rows are sorted, so Chosen is row 0 and Other row 1; the caption is checked so that the
        // click cannot land on something else unnoticed.
        const QModelIndex other = tree.currentIndex().siblingAtRow(1);
        QCOMPARE(other.data().toString(), "Other");

        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // tree widget around it.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(other).center());
        const std::string chosen = Path("a-rather-long-folder-name/another-long-folder-name/Other");
        QCOMPARE(exportChooser_->ChosenFolder, chosen);
        QVERIFY(Child<QPushButton>(*exportChooser_, "Button2")->isEnabled());
        // The label shows the path shortened to its width, the name whole.
        const QString label = Child<QLabel>(*exportChooser_, "Label2")->text();
        QVERIFY(label.endsWith(Separator + QStringLiteral("Other")));
        // Together with the width check below this shows that the text was really shortened, and
        // to a form that fits, rather than shown whole or clipped by the label.
        QVERIFY(label.size() < Q(chosen).size());
        const QLabel* shown = Child<QLabel>(*exportChooser_, "Label2");
        QVERIFY(shown->fontMetrics().horizontalAdvance(label) <= shown->width());
    }

    void SelectedFolderIsScrolledIntoView()
    {
        // Each level indents the row further, so ten levels and a long name push the caption to
        // the right and the tree has to scroll sideways as well as down.
        const std::string deep = "1/2/3/4/5/6/7/8/9/a-folder-with-a-long-name";
        MakeFolder(deep);
        exportChooser_->show();
        QVERIFY(QTest::qWaitForWindowExposed(exportChooser_));
        FolderTree& tree = *Child<FolderTree>(*exportChooser_, "FTVEx1");
        QVERIFY(tree.SelectFolder(Path(deep)));
        const QRect shown = tree.visualRect(tree.currentIndex());
        QVERIFY(tree.viewport()->rect().contains(shown.topLeft()));
        // The row's rectangle can be wider than the view because it spans the whole column, so its
        // right edge says nothing. The left edge plus the width the caption asks for shows whether
        // the name is seen to its end.
        QVERIFY(shown.left() + tree.sizeHintForIndex(tree.currentIndex()).width() <= tree.viewport()->width());
    }

    // The column is as wide as the longest name shown, so a long name is never cut: the tree
    // scrolls sideways to it.
    void LongNamesWidenTheTreeInsteadOfBeingCut()
    {
        // 150 characters are far wider than the tree's 280 pixels, and still within the 255 that
        // common file systems allow for a name.
        const std::string name(150, 'n');
        MakeFolder(name);
        importChooser_->show();
        QVERIFY(QTest::qWaitForWindowExposed(importChooser_));
        FolderTree& tree = *Child<FolderTree>(*importChooser_, "FTVEx1");
        QVERIFY(tree.SelectFolder(Path(name)));
        const int nameWidth = tree.fontMetrics().horizontalAdvance(QString::fromStdString(name));
        // The column may get its width only after the event loop has turned, so the check is
        // repeated until it holds or times out.
        QTRY_VERIFY(tree.header()->sectionSize(0) > nameWidth);
        QVERIFY(tree.horizontalScrollBar()->maximum() > 0);
    }

    void SelectsAFolderMadeAfterItsParentWasRead()
    {
        MakeFolder("Sets/A");
        // Choosing A makes the tree read Sets, so the folders made next are unknown to it.
        QVERIFY(Child<FolderTree>(*importChooser_, "FTVEx1")->SelectFolder(Path("Sets/A")));
        MakeFolder("Sets/Late/Deeper");
        WriteFile(Path("Sets/Late/Deeper/QUILPIK.INI"), "");

        // Two levels are missing from the tree here, Late and Deeper below it, and both have to be
        // found on the way down.
        QVERIFY(Child<FolderTree>(*importChooser_, "FTVEx1")->SelectFolder(Path("Sets/Late/Deeper")));
        QCOMPARE(importChooser_->ChosenFolder, Path("Sets/Late/Deeper"));
        QVERIFY(Child<QPushButton>(*importChooser_, "Button1")->isEnabled());
        const QModelIndex sets = Child<FolderTree>(*importChooser_, "FTVEx1")->currentIndex().parent().parent();
        // The late folder is added beside the old row: A is neither lost nor listed twice.
        QCOMPARE(Captions(*Child<FolderTree>(*importChooser_, "FTVEx1")->model(), sets), (QStringList{"A", "Late"}));

        // A folder that does not exist is refused, and the refusal leaves the earlier choice as it
        // was instead of clearing it or stopping halfway at Sets.
        QVERIFY(!Child<FolderTree>(*importChooser_, "FTVEx1")->SelectFolder(Path("Sets/Missing")));
        QCOMPARE(importChooser_->ChosenFolder, Path("Sets/Late/Deeper"));
    }

    void F5ShowsNewFoldersAndKeepsTheChoice_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("F5") << Qt::KeyboardModifiers();
        QTest::newRow("Shift+F5") << Qt::KeyboardModifiers(Qt::ShiftModifier);
        // The key counts as F5 whatever modifiers are held with it.
        QTest::newRow("Ctrl+Alt+F5") << (Qt::ControlModifier | Qt::AltModifier);
    }

    void F5ShowsNewFoldersAndKeepsTheChoice()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        MakeFolder("Sets/A");
        exportChooser_->show();
        QVERIFY(QTest::qWaitForWindowExposed(exportChooser_));
        QVERIFY(Child<FolderTree>(*exportChooser_, "FTVEx1")->SelectFolder(Path("Sets/A")));
        MakeFolder("Sets/B");
        // The focus starts on the cancel button, so the key has to work from outside the tree, and
        // the last check can see that the refresh moved the focus into the tree.
        Child<QPushButton>(*exportChooser_, "Button3")->setFocus();

        QTest::keyClick(Child<QPushButton>(*exportChooser_, "Button3"), Qt::Key_F5, modifiers);
        // The index is looked up after the key, since a refresh may replace the rows and leave an
        // older index pointing at nothing.
        const QModelIndex sets = Child<FolderTree>(*exportChooser_, "FTVEx1")->currentIndex().parent();
        QCOMPARE(Captions(*Child<FolderTree>(*exportChooser_, "FTVEx1")->model(), sets), (QStringList{"A", "B"}));
        QVERIFY(Child<FolderTree>(*exportChooser_, "FTVEx1")->isExpanded(sets));
        QCOMPARE(SelectedCaption(*Child<FolderTree>(*exportChooser_, "FTVEx1")), "A");
        QCOMPARE(exportChooser_->ChosenFolder, Path("Sets/A"));
        QVERIFY(Child<QPushButton>(*exportChooser_, "Button2")->isEnabled());
        QCOMPARE(exportChooser_->focusWidget(), Child<FolderTree>(*exportChooser_, "FTVEx1"));
    }

    // F5 reselects, so the import chooser looks at the folder again.
    void F5LooksAtTheChosenFolderAgain()
    {
        MakeFolder("Sets/A");
        MakeFolder("Gone");
        importChooser_->show();
        QVERIFY(Child<FolderTree>(*importChooser_, "FTVEx1")->SelectFolder(Path("Sets/A")));
        QVERIFY(!Child<QPushButton>(*importChooser_, "Button1")->isEnabled());

        // The folder stays chosen while the file appears in it, so no change of selection tells
        // the chooser; only the F5 below makes it look again.
        WriteFile(Path("Sets/A/QUILPIK.INI"), "");
        QTest::keyClick(Child<FolderTree>(*importChooser_, "FTVEx1"), Qt::Key_F5);
        QVERIFY(Child<QPushButton>(*importChooser_, "Button1")->isEnabled());

        QVERIFY(Child<FolderTree>(*importChooser_, "FTVEx1")->SelectFolder(Path("Gone")));
        // When the chosen folder is gone, F5 ends with no choice at all; the parent does not take
        // its place.
        std::filesystem::remove(FsPath(Path("Gone")));
        QTest::keyClick(Child<FolderTree>(*importChooser_, "FTVEx1"), Qt::Key_F5);
        QVERIFY(importChooser_->ChosenFolder.empty());
        QVERIFY(!Child<FolderTree>(*importChooser_, "FTVEx1")->selectionModel()->hasSelection());
        QVERIFY(!Child<QPushButton>(*importChooser_, "Button1")->isEnabled());
    }

    void RefreshKeepsOpenFoldersAndScrollPosition()
    {
        // Sixty rows are more than the tree's 300 pixels can show, so there is a range to scroll
        // in.
        for (int n = 0; n < 60; ++n)
            MakeFolder("Many/" + std::to_string(n));
        MakeFolder("Open/Inside");
        exportChooser_->show();
        QVERIFY(QTest::qWaitForWindowExposed(exportChooser_));
        FolderTree& tree = *Child<FolderTree>(*exportChooser_, "FTVEx1");
        QVERIFY(tree.SelectFolder(Path("Open/Inside")));
        // The second choice leaves Open expanded without being selected, so the refresh has to
        // remember open folders apart from the chosen one.
        QVERIFY(tree.SelectFolder(Path("Many/30")));
        QScrollBar& scroll = *tree.verticalScrollBar();
        // A place away from both ends, so a tree that went back to its top, or down to its end,
        // after the refresh would be noticed.
        scroll.setValue(scroll.maximum() / 2 + 3);
        const int position = scroll.value();

        tree.Refresh();
        QCOMPARE(scroll.value(), position);
        QCOMPARE(exportChooser_->ChosenFolder, Path("Many/30"));
        QCOMPARE(SelectedCaption(tree), "30");
        const QModelIndex many = tree.currentIndex().parent();
        // Both folders lie in the temporary folder and are sorted, so Open is the row right after
        // Many; the caption check guards that.
        const QModelIndex open = many.siblingAtRow(many.row() + 1);
        QCOMPARE(open.data().toString(), "Open");
        QVERIFY(tree.isExpanded(many));
        QVERIFY(tree.isExpanded(open));
    }

    void CreatesTheNamedFolderAndChoosesIt()
    {
        MakeFolder("Sets");
        QVERIFY(Child<FolderTree>(*exportChooser_, "FTVEx1")->SelectFolder(Path("Sets")));
        // Text from an earlier use must not be offered again: the handler below expects an empty
        // field when the dialog opens.
        Child<QLineEdit>(*newFolderDialog_, "Edit1")->setText("left from before");
        QString boxText;
        bool resetShown = false;
        const ModalAnswers<NewFolderDialog> newFolder([&](NewFolderDialog& form) {
            auto* name = Child<QLineEdit>(form, "Edit1");
            // The state is gathered into a flag and checked after the dialog has closed. A QVERIFY
            // that failed in here would leave only the handler, skip the click and keep the dialog
            // open.
            resetShown = Child<QLabel>(form, "Label2")->text().endsWith(Separator + QStringLiteral("Sets")) &&
                         name->text().isEmpty() && !Child<QPushButton>(form, "Button1")->isEnabled() &&
                         form.focusWidget() == name;
            Type(Child<QLineEdit>(form, "Edit1"), QStringLiteral("新しい"));
            Child<QPushButton>(form, "Button1")->click();
        }, Showings::NextOnly);
        // No box is expected, but one that came unanswered would hold the test in its event loop;
        // this way it shows up as a text that is not empty.
        const ModalAnswers<QMessageBox> boxAnswer([&](QMessageBox& box) {
            boxText = BoxText(box);
            box.buttons().first()->click();
        }, Showings::NextOnly);

        // Returns only when the dialog, and a box if there was one, has closed, so the results can
        // be checked at once.
        Child<QPushButton>(*exportChooser_, "Button1")->click();
        QVERIFY(resetShown);
        QVERIFY(platform::FolderExists(Path("Sets/新しい")));
        QCOMPARE(exportChooser_->ChosenFolder, Path("Sets/新しい"));
        QCOMPARE(SelectedCaption(*Child<FolderTree>(*exportChooser_, "FTVEx1")), "新しい");
        QVERIFY(Child<QPushButton>(*exportChooser_, "Button2")->isEnabled());
        QCOMPARE(boxText, QString());
    }

    // Made from the keyboard, the new folder is chosen and the tree has the focus: a second
    // Enter opens no second new-folder box.
    void TheNewFolderTakesTheFocus()
    {
        MakeFolder("Sets");
        auto* tree = Child<FolderTree>(*exportChooser_, "FTVEx1");
        QVERIFY(tree->SelectFolder(Path("Sets")));
        exportChooser_->show();
        QVERIFY(QTest::qWaitForWindowActive(exportChooser_));
        auto* newFolder = Child<QPushButton>(*exportChooser_, "Button1");
        newFolder->setFocus();
        QString boxText;
        {
            // The block ends this answer before the next one for the same dialog is armed.
            const NewFolderAnswer answer(QStringLiteral("次の"), &boxText);
            QTest::keyClick(newFolder, Qt::Key_Return);
        }
        QVERIFY(platform::FolderExists(Path("Sets/次の")));
        QCOMPARE(SelectedCaption(*tree), "次の");
        QCOMPARE(exportChooser_->focusWidget(), tree);
        int asked = 0;
        const ModalAnswers<NewFolderDialog> second([&](NewFolderDialog& form) {
            ++asked;
            // Ends the dialog if it does open, so a wrong focus shows as a count of 1 and not as a
            // test that hangs.
            form.reject();
        });
        // The key goes to whatever has the focus. If that were still the button, Enter would press
        // it and the dialog would ask again.
        QTest::keyClick(exportChooser_->focusWidget(), Qt::Key_Return);
        QCOMPARE(asked, 0);
        exportChooser_->hide();
    }

    void CancelledNewFolderMakesNothing()
    {
        MakeFolder("Sets");
        QVERIFY(Child<FolderTree>(*exportChooser_, "FTVEx1")->SelectFolder(Path("Sets")));
        const ModalAnswers<NewFolderDialog> newFolder([](NewFolderDialog& form) {
            Type(Child<QLineEdit>(form, "Edit1"), QStringLiteral("Never"));
            // Cancelled with a valid name typed, so that it is the button, and not an empty field,
            // that keeps the folder from being made.
            Child<QPushButton>(form, "Button2")->click();
        }, Showings::NextOnly);
        Child<QPushButton>(*exportChooser_, "Button1")->click();
        QVERIFY(!platform::FolderExists(Path("Sets/Never")));
        QCOMPARE(exportChooser_->ChosenFolder, Path("Sets"));
    }

    // The folder was made outside after its parent was read, so the tree does not hold it yet.
    void ExistingNameIsChosenAndReported()
    {
        MakeFolder("Sets/A");
        QVERIFY(Child<FolderTree>(*exportChooser_, "FTVEx1")->SelectFolder(Path("Sets/A")));
        MakeFolder("Sets/Old");
        // Back to the parent, since a new folder is made inside the chosen one. Sets has been read
        // already, without Old.
        QVERIFY(Child<FolderTree>(*exportChooser_, "FTVEx1")->SelectFolder(Path("Sets")));
        QString boxText;
        const NewFolderAnswer answer(QStringLiteral("Old"), &boxText);

        Child<QPushButton>(*exportChooser_, "Button1")->click();
        QCOMPARE(boxText, QStringLiteral("既に同じ名前のフォルダがあります。"));
        // The name being taken is reported, yet the folder that has it becomes the choice, just as
        // a newly made one would.
        QCOMPARE(exportChooser_->ChosenFolder, Path("Sets/Old"));
        QCOMPARE(SelectedCaption(*Child<FolderTree>(*exportChooser_, "FTVEx1")), "Old");
    }

    // A new folder goes into the chosen folder; with none chosen (the computer node, or
    // nothing yet) there is nowhere to make it.
    void NewFolderNeedsAChosenFolder()
    {
        auto* newFolder = Child<QPushButton>(*exportChooser_, "Button1");
        auto* tree = Child<FolderTree>(*exportChooser_, "FTVEx1");
        exportChooser_->show();
        QVERIFY(!newFolder->isEnabled());
        MakeFolder("Sets");
        QVERIFY(tree->SelectFolder(Path("Sets")));
        QVERIFY(newFolder->isEnabled());
        // The empty path stands for the computer: the call succeeds, but leaves no folder chosen.
        QVERIFY(tree->SelectFolder(""));
        QCOMPARE(exportChooser_->ChosenFolder, std::string());
        QVERIFY(!newFolder->isEnabled());
        // Qt gives no click to a disabled button, so the dialog must stay hidden. No answer is
        // armed for it, as none should be needed.
        QTest::mouseClick(newFolder, Qt::LeftButton);
        QVERIFY(!newFolderDialog_->isVisible());

        // A chosen folder that goes away leaves nothing chosen.
        QVERIFY(tree->SelectFolder(Path("Sets")));
        std::filesystem::remove(FsPath(Path("Sets")));
        QTest::keyClick(tree, Qt::Key_F5);
        QCOMPARE(exportChooser_->ChosenFolder, std::string());
        QVERIFY(!newFolder->isEnabled());
    }

    // "*" is a valid name on Linux; a chosen folder that became a file cannot take a new one.
    void FailedCreationIsReported()
    {
        MakeFolder("Sets");
        QVERIFY(Child<FolderTree>(*exportChooser_, "FTVEx1")->SelectFolder(Path("Sets")));
        // The tree is not refreshed after the exchange, so the chooser still holds Sets as its
        // choice and tries to make New inside what is now a file.
        std::filesystem::remove(FsPath(Path("Sets")));
        WriteFile(Path("Sets"), "a file now");
        QString boxText;
        const NewFolderAnswer answer(QStringLiteral("New"), &boxText);

        Child<QPushButton>(*exportChooser_, "Button1")->click();
        // The message has a general first line, then the full path that could not be made and the
        // cause, which here is the file in the folder's place.
        QCOMPARE(boxText, QStringLiteral("フォルダの作成に失敗しました。\nフォルダ ") + Q(Path("Sets/New")) +
                              QStringLiteral(" を作れませんでした。フォルダのあるべき場所にファイルがあります。"));
        // After a failure the choice stays at the parent and does not move to the folder that was
        // not made.
        QCOMPARE(exportChooser_->ChosenFolder, Path("Sets"));
    }

    // The new-folder dialog is made when the export chooser first asks for a name, and the
    // same dialog asks the next time.
    void NewFolderDialogIsMadeOnFirstUseAndKept()
    {
        // The fixture's program has made every window: a fresh one, with the export chooser
        // alone made.
        program_.reset();
        // The fixture's three pointers came from the program just dropped, so from here on the
        // test uses only what it takes from the new one.
        program_ = std::make_unique<ProgramWindows>();
        ProgramWindows::OverKeeper& windows = program_->Open();
        QVERIFY(windows.mainWindow.Start(appDir_ + "QUILPIK"));
        ExportChooser& chooser = *windows.exportChooser;
        MakeFolder("Sets");
        QVERIFY(Child<FolderTree>(chooser, "FTVEx1")->SelectFolder(Path("Sets")));
        // Choosing a folder must not make the dialog; the button below is the first to need it.
        QVERIFY(WindowsOf<NewFolderDialog>().isEmpty());

        QList<NewFolderDialog*> asked;
        for (int showing = 0; showing < 2; ++showing) {
            const ModalAnswers<NewFolderDialog> newFolder([&asked](NewFolderDialog& form) {
                asked << &form;
                Child<QPushButton>(form, "Button2")->click();
            }, Showings::NextOnly);
            Child<QPushButton>(chooser, "Button1")->click();
        }
        QCOMPARE(asked.size(), 2);
        // The same address in both showings means the dialog was kept and not made again.
        QCOMPARE(asked[1], asked[0]);
        // Looks at the windows that exist, not only at those that asked, so a spare dialog made on
        // the side would be found too.
        QCOMPARE(WindowsOf<NewFolderDialog>(), QList<NewFolderDialog*>{asked[0]});
    }

    void NameRefusesSevenCharacters()
    {
        newFolderDialog_->show();
        // The seven are the quote, slash, colon, less-than, greater-than, backslash and bar; each
        // stands between two letters here. The letters a to h therefore close up, while * and ?
        // pass and stay where they were typed.
        Type(Child<QLineEdit>(*newFolderDialog_, "Edit1"), QStringLiteral("a\"b/c:d<e>f\\g|h*i?j"));
        QCOMPARE(Child<QLineEdit>(*newFolderDialog_, "Edit1")->text(), QStringLiteral("abcdefgh*i?j"));
        // Backspace must get past the refusal of characters: it takes away the last letter, j.
        QTest::keyClick(Child<QLineEdit>(*newFolderDialog_, "Edit1"), Qt::Key_Backspace);
        QCOMPARE(Child<QLineEdit>(*newFolderDialog_, "Edit1")->text(), QStringLiteral("abcdefgh*i?"));
    }

    void EnterCancelsUntilThereIsAName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<int>("result");
        QTest::newRow("nothing typed") << "" << 0 << int(QDialog::Rejected);
        QTest::newRow("only refused characters") << "\\/" << 0 << int(QDialog::Rejected);
        QTest::newRow("name typed") << "x" << 0 << int(QDialog::Accepted);
        // Two backspaces empty the field again, so Enter must go back to cancelling; having once
        // held a name is not enough.
        QTest::newRow("name emptied again") << "xy" << 2 << int(QDialog::Rejected);
    }

    void EnterCancelsUntilThereIsAName()
    {
        QFETCH(QString, typed);
        QFETCH(int, backspaces);
        QFETCH(int, result);
        // -1 is neither Accepted nor Rejected, so the value read at the end must have been set by
        // this showing.
        newFolderDialog_->setResult(-1);
        newFolderDialog_->show();
        Type(Child<QLineEdit>(*newFolderDialog_, "Edit1"), typed);
        for (int n = 0; n < backspaces; ++n)
            QTest::keyClick(Child<QLineEdit>(*newFolderDialog_, "Edit1"), Qt::Key_Backspace);
        QTest::keyClick(Child<QLineEdit>(*newFolderDialog_, "Edit1"), Qt::Key_Return);
        QVERIFY(!newFolderDialog_->isVisible());
        QCOMPARE(newFolderDialog_->result(), result);
    }

    // Esc ends each of the three dialogs as its cancel button does, wherever the focus is.
    void EscapeCancelsADialog()
    {
        // Two controls from each dialog, so that Esc is tried with the focus on a tree, a button
        // and a text field.
        for (QWidget* focused :
             {Child<QWidget>(*exportChooser_, "FTVEx1"), Child<QWidget>(*exportChooser_, "Button3"),
              Child<QWidget>(*newFolderDialog_, "Edit1"), Child<QWidget>(*newFolderDialog_, "Button2"),
              Child<QWidget>(*importChooser_, "FTVEx1"), Child<QWidget>(*importChooser_, "Button2")}) {
            // window() leads from the control to the dialog around it; the cast holds because the
            // three forms in the list are dialogs.
            auto* dialog = static_cast<QDialog*>(focused->window());
            dialog->show();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            // With a name typed, Enter would accept this dialog, so the result shows that Esc
            // cancels even when there is something to accept.
            if (focused == Child<QWidget>(*newFolderDialog_, "Edit1"))
                Type(Child<QLineEdit>(*newFolderDialog_, "Edit1"), QStringLiteral("x"));
            focused->setFocus();
            // A dialog's result is 0 before it has ended, and Rejected is 0 as well, so without
            // this the last check would pass for a dialog that never set a result.
            dialog->setResult(-1);
            QTest::keyClick(focused, Qt::Key_Escape);
            QVERIFY2(!dialog->isVisible(), qPrintable(dialog->windowTitle()));
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
        }
    }

    // The new-folder dialog asked for by the export chooser and closed with Esc makes nothing.
    void EscapeInTheNewFolderDialogMakesNothing()
    {
        MakeFolder("Sets");
        QVERIFY(Child<FolderTree>(*exportChooser_, "FTVEx1")->SelectFolder(Path("Sets")));
        const ModalAnswers<NewFolderDialog> answer(
            [](NewFolderDialog& form) {
                Type(Child<QLineEdit>(form, "Edit1"), QStringLiteral("New"));
                QTest::keyClick(Child<QLineEdit>(form, "Edit1"), Qt::Key_Escape);
            },
            Showings::NextOnly);
        Child<QPushButton>(*exportChooser_, "Button1")->click();
        // Makes sure the dialog was really opened and answered; otherwise the checks below would
        // pass with nothing having happened.
        QCOMPARE(answer.Answered(), 1);
        // Asks for anything at that path, so a file left there would fail the test as a folder
        // would.
        QVERIFY(!std::filesystem::exists(FsPath(Path("Sets/New"))));
        QCOMPARE(exportChooser_->ChosenFolder, Path("Sets"));
    }

    // Enter presses only the focused button; on the tree it does nothing.
    void EnterPressesOnlyTheFocusedButton()
    {
        // With a set chosen, OK is enabled. Were it the form's default button, Enter on the tree
        // would press it and close the dialog, so the check means something.
        WriteFile(Path("Set/QUILPIK.INI"), "");
        importChooser_->show();
        QVERIFY(Child<FolderTree>(*importChooser_, "FTVEx1")->SelectFolder(Path("Set")));
        QTest::keyClick(Child<FolderTree>(*importChooser_, "FTVEx1"), Qt::Key_Return);
        QVERIFY(importChooser_->isVisible());
        Child<QPushButton>(*importChooser_, "Button1")->setFocus();
        QTest::keyClick(Child<QPushButton>(*importChooser_, "Button1"), Qt::Key_Return);
        QVERIFY(!importChooser_->isVisible());
        QCOMPARE(importChooser_->result(), int(QDialog::Accepted));
    }

    void ChoiceSurvivesBetweenShowings()
    {
        WriteFile(Path("Set/QUILPIK.INI"), "");
        const ModalAnswers<ImportChooser> first([this](ImportChooser& form) {
            Child<FolderTree>(form, "FTVEx1")->SelectFolder(Path("Set"));
            Child<QPushButton>(form, "Button1")->click();
        }, Showings::NextOnly);
        QCOMPARE(importChooser_->exec(), int(QDialog::Accepted));
        const QString label = Child<QLabel>(*importChooser_, "Label2")->text();

        bool kept = false;
        const ModalAnswers<ImportChooser> second([&](ImportChooser& form) {
            // Compared while the dialog is open, since the second showing must already begin with
            // the old folder, label, selected row and enabled button.
            kept = form.ChosenFolder == Path("Set") && Child<QPushButton>(form, "Button1")->isEnabled() &&
                   Child<QLabel>(form, "Label2")->text() == label &&
                   SelectedCaption(*Child<FolderTree>(form, "FTVEx1")) == "Set";
            Child<QPushButton>(form, "Button2")->click();
        }, Showings::NextOnly);
        QCOMPARE(importChooser_->exec(), int(QDialog::Rejected));
        QVERIFY(kept);
        // Cancelling the second showing does not take back the choice accepted in the first.
        QCOMPARE(importChooser_->ChosenFolder, Path("Set"));
    }

    void FirstShownCentredOnTheScreen()
    {
        // A small window in the screen's corner: a dialog centred on its owner instead of the
        // screen would end up near (50, 50). The owner is declared before the form, so it also
        // outlives it.
        QWidget owner;
        owner.setGeometry(0, 0, 100, 100);
        owner.show();
        ImportChooser form(program_->windows->keeper, &owner);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QPoint offset = form.frameGeometry().center() - form.screen()->availableGeometry().center();
        // The two distances are added. On a screen of 800 by 600 a dialog centred on the owner
        // would be about 350 + 250 = 600 off, while 40 leaves room for a window frame and
        // rounding.
        QVERIFY2(offset.manhattanLength() < 40, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    // Each dialog's caption, client area, and its controls' places and texts. A label that
    // shows a folder has a fixed width and is at least a line high.
    void EachDialogsPlacesAndTexts()
    {
        struct Place {
            const char* name;
            QRect place;  // an empty size: the control is as large as its text
            QString text;
        };
        struct DialogCase {
            const QDialog* dialog;
            QString caption;
            QSize clientArea;
            QList<Place> places;
        };
        const QString ok = QStringLiteral("ＯＫ");
        const QString cancel = QStringLiteral("ｷｬﾝｾﾙ");
        const QString currentFolder = QStringLiteral("ｶﾚﾝﾄﾌｫﾙﾀﾞ：");
        const QString refreshHint = QStringLiteral("最新の情報に更新するにはF5キーを押して下さい。");
        // The numbers are x, y, width and height in the dialog's client area. A width or height of
        // 0 is not compared exactly, and an empty text on a label means that it shows a folder and
        // is not compared.
        const QList<DialogCase> cases = {
            {exportChooser_, QStringLiteral("ｾｰﾌﾞﾌｧｲﾙｾｯﾄ書き出しﾌｫﾙﾀﾞの選択"), {292, 393},
             {{"Label3", {16, 8, 0, 0}, refreshHint}, {"Label1", {8, 29, 0, 0}, currentFolder},
              {"Label2", {75, 29, 214, 0}, {}}, {"FTVEx1", {6, 48, 280, 300}, {}},
              {"Button1", {16, 360, 75, 25}, QStringLiteral("ﾌｫﾙﾀﾞ作成")}, {"Button2", {109, 360, 75, 25}, ok},
              {"Button3", {200, 360, 75, 25}, cancel}}},
            {importChooser_, QStringLiteral("ｾｰﾌﾞﾌｧｲﾙｾｯﾄ取り込みﾌｫﾙﾀﾞの選択"), {292, 393},
             {{"Label3", {16, 8, 0, 0}, refreshHint}, {"Label1", {8, 29, 0, 0}, currentFolder},
              {"Label2", {75, 29, 214, 0}, {}}, {"FTVEx1", {6, 48, 280, 300}, {}},
              {"Button1", {56, 360, 75, 25}, ok}, {"Button2", {160, 360, 75, 25}, cancel}}},
            {newFolderDialog_, QStringLiteral("新規ﾌｫﾙﾀﾞ名の入力"), {292, 123},
             {{"Label1", {16, 16, 0, 0}, currentFolder}, {"Label2", {82, 16, 185, 0}, {}},
              {"Edit1", {49, 40, 193, 20}, {}}, {"Button1", {56, 80, 75, 25}, ok},
              {"Button2", {160, 80, 75, 25}, cancel}}},
        };
        for (const DialogCase& each : cases) {
            QCOMPARE(each.dialog->windowTitle(), each.caption);
            QCOMPARE(each.dialog->size(), each.clientArea);
            // Equal limits mean that the user cannot resize the dialog, which the fixed places
            // rely on.
            QCOMPARE(each.dialog->minimumSize(), each.dialog->maximumSize());
            for (const Place& place : each.places) {
                const QString name = each.caption + " " + place.name;
                const QWidget* control = Child<QWidget>(*each.dialog, place.name);
                QVERIFY2(control, qPrintable(name));
                // pos() is relative to the parent, so the places hold only for controls that sit
                // directly in the dialog.
                QCOMPARE(control->parentWidget(), each.dialog);
                QCOMPARE(control->pos(), place.place.topLeft());
                // Width and height are judged apart: Label2 of the export chooser, given as 214 by
                // 0, must be exactly 214 wide but only at least 12 high.
                if (place.place.width() > 0)
                    QCOMPARE(control->width(), place.place.width());
                if (place.place.height() > 0)
                    QCOMPARE(control->height(), place.place.height());
                else
                    QVERIFY2(control->height() >= 12, qPrintable(name));
                if (auto* label = qobject_cast<const QLabel*>(control); label && !place.text.isEmpty())
                    QCOMPARE(label->text(), place.text);
                // Buttons are compared without exception, so a button listed with an empty text
                // would have to be empty.
                if (auto* button = qobject_cast<const QPushButton*>(control))
                    QCOMPARE(button->text(), place.text);
            }
        }
    }

    // Every text is whole inside its control, every control inside the window, none on another.
#ifndef _WIN32
    // Where the game is not found, the error box offers the prefix's chooser, its offer the
    // default button: the chooser opens on the home folder (where ~/.wine is) and takes only
    // a prefix that holds the game; Esc in the box is 中止 and chooses nothing.
    void theGameNotFoundOffersAChooserOfItsPrefix_data()
    {
        QTest::addColumn<bool>("taken");
        QTest::newRow("the offer taken") << true;
        QTest::newRow("Esc") << false;
    }

    void theGameNotFoundOffersAChooserOfItsPrefix()
    {
        QFETCH(bool, taken);
        QString boxText;
        QStringList buttons;
        QString defaultButton;
        ModalAnswers<QMessageBox> box(
            [&](QMessageBox& shown) {
                boxText = BoxText(shown);
                for (QAbstractButton* button : shown.buttons())
                    buttons << button->text();
                // The order of a box's buttons depends on the platform's style, so they are sorted
                // and compared as a set.
                buttons.sort();
                defaultButton = shown.defaultButton() ? shown.defaultButton()->text() : QString();
                if (taken)
                    shown.defaultButton()->click();
                else
                    QTest::keyClick(&shown, Qt::Key_Escape);
            },
            Showings::NextOnly);
        QString openedOn;
        QList<bool> okFor;  // home, a folder without a prefix, the prefix
        // Armed in the Esc case too, so that a chooser that wrongly opens is closed again and
        // counted by Answered().
        ModalAnswers<PrefixChooser> chooser(
            [&](PrefixChooser& shown) {
                auto* ok = Child<QPushButton>(shown, "Button1");
                auto* tree = Child<FolderTree>(shown, "FTVEx1");
                openedOn = Q(shown.ChosenFolder);
                // The home folder made by init() is empty, so OK must start disabled although a
                // folder is chosen already.
                okFor << ok->isEnabled();
                tree->SelectFolder(Path("elsewhere"));
                okFor << ok->isEnabled();
                // Checked here because TextsFitAndNothingOverlaps goes through the other three
                // dialogs only.
                CheckLayoutRules(shown);
                tree->SelectFolder(Path("prefix"));
                okFor << ok->isEnabled();
                ok->click();
            },
            Showings::NextOnly);
        QtUserInterface ui;
        // Returns when the box, and the chooser if the offer was taken, has closed; both handlers
        // above run inside this call.
        const std::optional<std::string> chosen = ui.OfferWinePrefixChoice("Vardo Quilがインストールされていません。");
        QCOMPARE(boxText, QStringLiteral("Vardo Quilがインストールされていません。"));
        // Sorted by code point, the katakana of the offer comes before the kanji of 中止.
        QCOMPARE(buttons, (QStringList{QStringLiteral("プレフィックスを選ぶ(&P)..."), QStringLiteral("中止(&A)")}));
        QCOMPARE(defaultButton, QStringLiteral("プレフィックスを選ぶ(&P)..."));
        if (!taken) {
            QCOMPARE(chooser.Answered(), 0);
            // Esc gives no value at all, which the caller can tell apart from a path.
            QCOMPARE(chosen, std::nullopt);
            return;
        }
        QCOMPARE(openedOn, Q(Path("home")));
        // In the order they were gathered: the home folder, elsewhere and the prefix, of which
        // only the last holds the game.
        QCOMPARE(okFor, (QList<bool>{false, false, true}));
        QCOMPARE(chosen, std::optional<std::string>(Path("prefix")));
    }
#endif

    void TextsFitAndNothingOverlaps()
    {
        // The casts give the three different classes one common type, which the braced list needs.
        for (const QDialog* form : {static_cast<QDialog*>(exportChooser_), static_cast<QDialog*>(newFolderDialog_),
                                    static_cast<QDialog*>(importChooser_)}) {
            // A failed check inside returns only from that function, so the failure is asked for
            // afterwards, and the loop stops at the first dialog that breaks a rule.
            CheckLayoutRules(*form);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

// Makes the QApplication that the widgets need and runs the slots. The .moc file is included
// because a class with Q_OBJECT defined in a source file needs its generated code in the same
// place.
QTEST_MAIN(ChoosersTest)
#include "ChoosersTest.moc"
