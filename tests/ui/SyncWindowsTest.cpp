// The sync in the program's windows: the main window's start-up and the game's way back
// syncing with a webdav remote on rclone's WebDAV server, the other machine being the real
// program's "--sync" in a folder of its own; the dialog of the place, which stores it in
// QUILPIK.INI or not; and the About box's line of the place and the last sync. Pictures of
// the dialog and the About box are left in the build's screenshots/sync/.

#include <filesystem>
#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "BoxText.h"
#include "Child.h"
#include "ModalAnswers.h"
#include "core/SlotKeeper.h"
#include "core/sync/WebDavServer.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/GameAndSlots.h"
#include "support/TempFolder.h"
#include "ui/AboutBox.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgramWindows.h"
#include "ui/SyncPlaceDialog.h"
#include "ui/WidgetNames.h"

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Every message box while it lives: its text noted, answered with はい(&Y) where it asks,
// else with its one button.
class Boxes {
public:
    Boxes()
        : answers_([this](QMessageBox& box) {
              seen << BoxText(box);
              for (QAbstractButton* button : box.buttons()) {
                  if (button->text() == QStringLiteral("はい(&Y)")) {
                      button->click();
                      return;
                  }
              }
              box.buttons().first()->click();
          })
    {
    }
    QStringList seen;

private:
    ModalAnswers<QMessageBox> answers_;
};

// The picture of a window, for a person to look at.
void Keep(QWidget& window, const QString& name)
{
    const QString folder = QStringLiteral(QUILPIK_SCREENSHOTS) + QStringLiteral("/sync");
    fs::create_directories(FsPath(folder.toStdString()));
    QVERIFY(window.grab().save(folder + QLatin1Char('/') + name));
}

// No child widget of the window lies over another or reaches past the window's edge.
void LaidOutApart(const QWidget& window)
{
    const QList<QWidget*> children = window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget* child : children) {
        if (!child->isVisible())
            continue;
        QVERIFY2(window.rect().contains(child->geometry()), qPrintable(child->objectName() + " reaches out"));
        for (const QWidget* other : children) {
            if (other != child && other->isVisible())
                QVERIFY2(!child->geometry().intersects(other->geometry()),
                         qPrintable(child->objectName() + " over " + other->objectName()));
        }
    }
}

// A label's text, as it shows (a mnemonic's "&" is drawn as an underline), fits into it.
void Fits(const QLabel& label)
{
    QString shown = label.text();
    if (label.buddy())
        shown.remove(QLatin1Char('&'));
    QVERIFY2(label.fontMetrics().horizontalAdvance(shown) <= label.width(), qPrintable(label.text()));
}

}  // namespace

class SyncWindowsTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<GameAndSlots> game_;
    std::unique_ptr<ProgramWindows> program_;
    SlotKeeper* keeper_ = nullptr;
    MainWindow* form_ = nullptr;

    std::string Settings() const { return ReadFile(game_->SettingsPath()); }
    void Configure(const std::string& place, const std::string& machine) const
    {
        WriteFile(game_->SettingsPath(), "[QuilPik]\r\nSyncTo=" + place + "\r\nDeviceName=" + machine + "\r\n");
    }

    bool Open()
    {
        program_ = std::make_unique<ProgramWindows>();
        ProgramWindows::OverKeeper& windows = program_->Open();
        keeper_ = &windows.keeper;
        form_ = &windows.mainWindow;
        const bool created = form_->Start(game_->appDir + "QUILPIK");
        form_->show();
        return created && QTest::qWaitForWindowExposed(form_);
    }

    // The other machine: the real program in a folder of its own, synced with "--sync".
    std::string OtherFolder() const { return game_->temp / "other"; }
    int SyncTheOther() const
    {
        QProcess other;
        other.setProgram(Q(OtherFolder() + "/QUILPIK"));
        other.setArguments({QStringLiteral("--sync")});
        other.start();
        if (!other.waitForFinished(60000))
            return -1;
        return other.exitCode();
    }
    std::string OthersSave(int slot) const
    {
        const std::string file = OtherFolder() + "/" + std::to_string(slot) + "/Vardsave.dat";
        return platform::FileExists(file) ? ReadFile(file) : "(none)";
    }

    // Runs the dialog from the File menu, answered by the action.
    void InTheDialog(const std::function<void(SyncPlaceDialog&)>& answer)
    {
        ModalAnswers<SyncPlaceDialog> answers(answer, Showings::NextOnly);
        auto* action = form_->findChild<QAction*>(QStringLiteral("SyncSetup1"));
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QCOMPARE(answers.Answered(), 1);
    }

private slots:
    void initTestCase() { MessageBoxes::SetWindowFont(); }

    void init()
    {
        game_ = std::make_unique<GameAndSlots>();
        fs::create_directories(FsPath(game_->appDir));
        // rclone's own configuration stays the test's.
        game_->variables.Set("XDG_CONFIG_HOME", game_->temp / "config");
        game_->variables.Set("RCLONE_CONFIG", game_->temp / "no-rclone.conf");
    }

    void cleanup()
    {
        program_.reset();
        game_.reset();
    }

    // The window's start-up takes the other machine's save, and the game's way back sends
    // the game's save to it.
    void startUpAndWayBackSyncWithTheRemote()
    {
        Served served;
        if (!served.server->Running())
            QSKIP(qPrintable(Q(served.server->Why())));
        game_->variables.Set("RCLONE_CONFIG", served.server->Config());
        fs::create_directories(FsPath(OtherFolder() + "/2"));
        fs::copy_file(FsPath(QUILPIK_EXE), FsPath(OtherFolder() + "/QUILPIK"));
        WriteFile(OtherFolder() + "/QUILPIK.INI", "[QuilPik]\r\nSyncTo=dav:slots\r\nDeviceName=Deck\r\n");
        WriteFile(OtherFolder() + "/2/Vardsave.dat", "played on the deck");
        SetLastWriteTime(OtherFolder() + "/2/Vardsave.dat", GameAndSlots::At(2024, 6, 1, 20, 30));
        QCOMPARE(SyncTheOther(), 0);

        game_->PutSlot(1, "one", GameAndSlots::At(2024, 6, 1, 9, 0));
        game_->InstallStandInGame();
        game_->variables.Set("VARDO_QUIL_SCRIPT", "save=played on the desk;quit");
        game_->variables.Set("VARDO_QUIL_LOG", game_->temp / "game.log");
        Configure("dav:slots", "Desk");
        Boxes boxes;
        QVERIFY(Open());
        QCOMPARE(ReadFile(game_->SlotFile(2)), std::string("played on the deck"));
        QCOMPARE(Q(keeper_->Row(2).saveTime), QStringLiteral("2024/06/01 20:30"));
        QCOMPARE(boxes.seen, QStringList());
        QCOMPARE(SyncTheOther(), 0);
        QCOMPARE(OthersSave(1), std::string("one"));

        form_->findChild<QPushButton*>(widget_names::StartButton)->click();
        QTRY_COMPARE_WITH_TIMEOUT(Q(ReadFile(game_->temp / "game.log")),
                                  QStringLiteral("start one\nsaved played on the desk\nquit\n"), 30000);
        QTRY_VERIFY(!keeper_->Busy());
        QCOMPARE(ReadFile(game_->SlotFile(1)), std::string("played on the desk"));
        QCOMPARE(SyncTheOther(), 0);
        QCOMPARE(OthersSave(1), std::string("played on the desk"));
        for (const QString& box : boxes.seen)
            QVERIFY2(box.startsWith(QStringLiteral("セーブファイル 1番で始めますか")), qPrintable(box));
    }

    // OK stores the place and the name in the settings file's own section; キャンセル does
    // not; a folder of the program's own is refused and the dialog stays open.
    void theDialogStoresThePlaceOnOkOnly()
    {
        WriteFile(game_->SettingsPath(), "[P1]\r\nName=Quil\r\n");
        QVERIFY(Open());
        const std::string stick = game_->temp / "stick";

        InTheDialog([&](SyncPlaceDialog& dialog) {
            Child<QComboBox>(dialog, "PlaceKind")->setCurrentIndex(1);
            Child<QLineEdit>(dialog, "PlacePath")->setText(Q(stick));
            Child<QLineEdit>(dialog, "MachineName")->setText(QStringLiteral("Deck"));
            Child<QPushButton>(dialog, "CancelButton")->click();
        });
        QVERIFY(Settings().find("SyncTo") == std::string::npos);

        InTheDialog([&](SyncPlaceDialog& dialog) {
            QCOMPARE(Child<QComboBox>(dialog, "PlaceKind")->currentText(), QStringLiteral("同期しない"));
            QVERIFY(!Child<QLineEdit>(dialog, "PlacePath")->isEnabled());
            Child<QComboBox>(dialog, "PlaceKind")->setCurrentIndex(1);
            QVERIFY(Child<QLineEdit>(dialog, "PlacePath")->isEnabled());
            Child<QLineEdit>(dialog, "PlacePath")->setText(Q(WithoutSlash(game_->appDir) + "/3"));
            Child<QLineEdit>(dialog, "MachineName")->setText(QStringLiteral("Deck"));
            Boxes boxes;
            Child<QPushButton>(dialog, "OKButton")->click();
            QCOMPARE(boxes.seen, QStringList{QStringLiteral("QuilPikのフォルダとその中のフォルダは同期先にできません。")});
            QVERIFY(dialog.isVisible());
            Child<QLineEdit>(dialog, "PlacePath")->setText(Q(stick));
            Child<QPushButton>(dialog, "OKButton")->click();
            QVERIFY(!dialog.isVisible());
        });
        const std::string stored = Settings();
        QVERIFY2(stored.find("[QuilPik]\r\nSyncTo=" + stick + "\r\nDeviceName=Deck\r\n") != std::string::npos,
                 stored.c_str());
        QVERIFY2(stored.find("[P1]\r\nName=Quil\r\n") != std::string::npos, stored.c_str());
        QVERIFY(form_->findChild<QAction*>(QStringLiteral("Sync1"))->isEnabled());

        // Shown again with what was stored; its picture for a person to look at.
        InTheDialog([&](SyncPlaceDialog& dialog) {
            QCOMPARE(Child<QComboBox>(dialog, "PlaceKind")->currentText(), QStringLiteral("フォルダ"));
            QCOMPARE(Child<QLineEdit>(dialog, "PlacePath")->text(), Q(stick));
            QCOMPARE(Child<QLineEdit>(dialog, "MachineName")->text(), QStringLiteral("Deck"));
            LaidOutApart(dialog);
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                Fits(*label);
            Keep(dialog, QStringLiteral("sync-place-dialog.png"));
            Child<QPushButton>(dialog, "CancelButton")->click();
        });
    }

    // The About box names the place and when a sync last got through.
    void theAboutBoxShowsThePlaceAndTheLastSync()
    {
        const std::string place = game_->temp / "place";
        fs::create_directories(FsPath(place));
        Configure(place, "Desk");
        QVERIFY(Open());
        ModalAnswers<AboutBox> answers(
            [&](AboutBox& box) {
                const QLabel* line = Child<QLabel>(box, "SyncPlace");
                QVERIFY(line->text().startsWith(QStringLiteral("同期先: ")));
                QVERIFY2(line->text().contains(QStringLiteral("（最終同期 ")), qPrintable(line->text()));
                QCOMPARE(line->toolTip(), Q(place));
                Fits(*line);
                LaidOutApart(*line->parentWidget());
                QVERIFY(box.rect().contains(line->mapTo(&box, line->rect().bottomRight())));
                Keep(box, QStringLiteral("about-box.png"));
                box.reject();
            },
            Showings::NextOnly);
        form_->findChild<QAction*>(QStringLiteral("About1"))->trigger();
        QCOMPARE(answers.Answered(), 1);
    }
};

QTEST_MAIN(SyncWindowsTest)
#include "SyncWindowsTest.moc"
