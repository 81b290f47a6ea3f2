#include <filesystem>
#include <memory>

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "core/SlotKeeper.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "support/GameAndSlots.h"
#include "ui/GameController.h"
#include "ui/HistoryWindow.h"
#include "ui/MessageBoxes.h"
#include "ui/ProgramWindows.h"
#include "ui/SlotGrid.h"
#include "ui/WidgetNames.h"
#include "BoxText.h"
#include "ModalAnswers.h"
#include "VirtualPad.h"
#include "WindowsOf.h"

namespace fs = std::filesystem;

Q_DECLARE_METATYPE(MessageBoxes::Kind)
Q_DECLARE_METATYPE(QList<SDL_GameControllerButton>)

namespace {

long long SavedAt(int minute)
{
    return GameAndSlots::At(2024, 5, 6, 9, 5 + minute);
}

// A window system gives a window its activation back when a box over it closes; the offscreen
// platform leaves that to the program.
bool ActiveAgain(QWidget& window)
{
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

}  // namespace

// The real windows over a real SlotKeeper, as in the main window's tests, with the program's
// controller listening and a virtual controller in the test's hands.
class GameControllerTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<GameAndSlots> game_;
    std::unique_ptr<ProgramWindows> program_;
    std::unique_ptr<GameController> controller_;
    MainWindow* form_ = nullptr;
    SlotGrid* grid_ = nullptr;

    std::string GameLog() const { return game_->temp.Path() + "/game.log"; }

    void InstallStandInGame(const char* script)
    {
        game_->InstallStandInGame();
        game_->variables.Set("VARDO_QUIL_SCRIPT", script);
        game_->variables.Set("VARDO_QUIL_LOG", GameLog());
    }

    bool Open()
    {
        program_ = std::make_unique<ProgramWindows>();
        ProgramWindows::OverKeeper& windows = program_->Open();
        form_ = &windows.mainWindow;
        grid_ = form_->findChild<SlotGrid*>(QStringLiteral("SG1"));
        controller_ = std::make_unique<GameController>(*form_);
        const bool created = form_->Start(game_->appDir + "QUILPIK");
        form_->show();
        return created && grid_ && QTest::qWaitForWindowActive(form_) && QApplication::focusWidget() == grid_;
    }

    // The game's log once it has ended, or what there is after twenty seconds.
    std::string GameLogOnceEnded() const
    {
        const auto ended = [&] { return ReadFile(GameLog()).find("quit\n") != std::string::npos; };
        static_cast<void>(QTest::qWaitFor(ended, 20000));
        return ReadFile(GameLog());
    }

    static QWidget* Focused() { return QApplication::focusWidget(); }

private slots:
    void initTestCase()
    {
        MessageBoxes::SetWindowFont();
    }

    void init()
    {
        game_ = std::make_unique<GameAndSlots>();
        fs::create_directories(FsPath(game_->appDir));
    }

    void cleanup()
    {
        controller_.reset();
        program_.reset();
        grid_ = nullptr;
        game_.reset();
    }

    // The road of a player with a controller alone: down twice to slot 3, A, and A on the
    // question: the game starts with slot 3's save.
    void dpadAndAStartTheGameFromTheChosenSlot()
    {
        for (int slot = 1; slot <= 3; ++slot)
            game_->PutSlot(slot, "save " + std::to_string(slot), SavedAt(slot));
        InstallStandInGame("quit");
        VirtualPad pad;
        QVERIFY(pad.Plugged());
        QVERIFY(Open());

        QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        QTRY_COMPARE(grid_->CurrentSlot(), 2);
        QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        QTRY_COMPARE(grid_->CurrentSlot(), 3);
        QStringList asked;
        ModalAnswers<QMessageBox> answers([&](QMessageBox& box) {
            asked << BoxText(box);
            QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_A));
        });
        QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_A));

        QCOMPARE(GameLogOnceEnded(), std::string("start save 3\nquit\n"));
        QCOMPARE(asked, QStringList{QStringLiteral("セーブファイル 3番で始めますか？")});
        QCOMPARE(ReadFile(game_->SlotFile(3)), std::string("save 3"));
    }

    // An empty slot's question is the new game's; B answers it with No.
    void bAnswersNoAndNothingStarts()
    {
        InstallStandInGame("quit");
        VirtualPad pad;
        QVERIFY(Open());
        QStringList asked;
        ModalAnswers<QMessageBox> answers([&](QMessageBox& box) {
            asked << BoxText(box);
            QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_B));
        });
        QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_A));
        QTRY_COMPARE(answers.Answered(), 1);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(asked, QStringList{QStringLiteral("New Gameを始めますか？")});
        QVERIFY(!fs::exists(FsPath(GameLog())));
        QVERIFY(!platform::FileExists(game_->SlotFile(1)));
    }

    void startPressesTheStartButton()
    {
        game_->PutSlot(1, "one", SavedAt(0));
        InstallStandInGame("quit");
        VirtualPad pad;
        QVERIFY(Open());
        QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_START));
        QCOMPARE(GameLogOnceEnded(), std::string("start one\nquit\n"));
    }

    void leftStickMovesLikeTheArrows()
    {
        VirtualPad pad;
        QVERIFY(Open());
        QVERIFY(pad.Push(0, 32767));
        QTRY_COMPARE(grid_->CurrentSlot(), 2);
        QVERIFY(pad.Push(0, 0));
        QVERIFY(pad.Push(32767, 0));
        QTRY_COMPARE(grid_->CurrentColumn(), 2);
        // Turned from right to down without passing the middle: one step down.
        QVERIFY(pad.Push(4000, 30000));
        QTRY_COMPARE(grid_->CurrentSlot(), 3);
        QVERIFY(pad.Push(0, 0));
        QVERIFY(pad.Push(-32768, 0));
        QTRY_COMPARE(grid_->CurrentColumn(), 1);
        QVERIFY(pad.Push(0, 0));
        QCOMPARE(grid_->CurrentSlot(), 3);
    }

    // Held, a direction goes on as a held arrow key does.
    void aHeldDirectionRepeats_data()
    {
        QTest::addColumn<bool>("stick");
        QTest::newRow("D-pad") << false;
        QTest::newRow("left stick") << true;
    }

    void aHeldDirectionRepeats()
    {
        QFETCH(bool, stick);
        VirtualPad pad;
        QVERIFY(Open());
        QVERIFY(stick ? pad.Push(0, 32767) : pad.Hold(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        QTRY_COMPARE(grid_->CurrentSlot(), SlotCount);
        QVERIFY(stick ? pad.Push(0, 0) : pad.Let(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    }

    // In the grid as Page Up and Page Down are, which an empty slot's row discards.
    void shouldersArePageUpAndPageDown()
    {
        game_->PutSlot(1, "one", SavedAt(0));
        game_->PutSlot(8, "eight", SavedAt(1));
        VirtualPad pad;
        QVERIFY(Open());
        QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
        QTRY_COMPARE(grid_->CurrentSlot(), SlotCount);
        QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
        QTRY_COMPARE(grid_->CurrentSlot(), 1);
    }

    // Back moves the focus as F6 does; A on a button presses it, as Enter does.
    void backMovesTheFocusAndAPressesTheButton()
    {
        VirtualPad pad;
        QVERIFY(Open());
        auto* start = form_->findChild<QPushButton*>(widget_names::StartButton);
        auto* exit = form_->findChild<QPushButton*>(widget_names::ExitButton);
        for (QWidget* next : {static_cast<QWidget*>(start), static_cast<QWidget*>(exit), static_cast<QWidget*>(grid_),
                              static_cast<QWidget*>(start), static_cast<QWidget*>(exit)}) {
            QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_BACK));
            QTRY_COMPARE(Focused(), next);
        }
        QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_A));
        QTRY_VERIFY(!form_->isVisible());
    }

    // X opens the current row's history and B closes it.
    void xOpensTheHistoryAndBClosesIt()
    {
        game_->PutSlot(2, "two", SavedAt(0));
        VirtualPad pad;
        QVERIFY(Open());
        QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        QTRY_COMPARE(grid_->CurrentSlot(), 2);
        QString title;
        bool closed = false;
        ModalAnswers<HistoryWindow> answers(
            [&](HistoryWindow& window) {
                title = window.windowTitle();
                QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
                QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_B));
                closed = QTest::qWaitFor([&] { return !window.isVisible(); });
                if (!closed)
                    window.reject();
            },
            Showings::NextOnly);
        QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_X));
        QTRY_COMPARE(answers.Answered(), 1);
        QCOMPARE(title, QStringLiteral("セーブファイル 2番の履歴"));
        QVERIFY(closed);
        QTRY_VERIFY(WindowsOf<HistoryWindow>().isEmpty());
        QVERIFY(ActiveAgain(*form_));
        QCOMPARE(Focused(), grid_);
    }

    // Y opens the row's menu; in it the D-pad moves, A runs the command and B closes it.
    void yOpensTheRowMenu()
    {
        game_->PutSlot(1, "one", SavedAt(0));
        VirtualPad pad;
        QVERIFY(Open());
        auto* menu = form_->findChild<QMenu*>(QStringLiteral("RowMenu"));
        QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_Y));
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_B));
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(!grid_->WholeRowSelected());

        // Opened from the keys, it stands on its first command, コピー, which selects the row
        // it copies.
        QVERIFY(ActiveAgain(*form_));
        QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_Y));
        QTRY_VERIFY(menu->isVisible());
        QTRY_COMPARE(menu->activeAction(), menu->actions().first());
        QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_A));
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(grid_->WholeRowSelected());
    }

    // In the boxes A is the default button (or the focused one, where the D-pad moved the
    // focus) and B is what Esc is: No, or OK; the error box keeps Esc from closing it.
    void boxes_data()
    {
        QTest::addColumn<MessageBoxes::Kind>("kind");
        QTest::addColumn<QList<SDL_GameControllerButton>>("buttons");
        QTest::addColumn<bool>("answer");
        using Buttons = QList<SDL_GameControllerButton>;
        QTest::newRow("confirmation, A") << MessageBoxes::Kind::Confirmation << Buttons{SDL_CONTROLLER_BUTTON_A} << true;
        QTest::newRow("confirmation, B") << MessageBoxes::Kind::Confirmation << Buttons{SDL_CONTROLLER_BUTTON_B}
                                         << false;
        QTest::newRow("confirmation, right to No, A")
            << MessageBoxes::Kind::Confirmation << Buttons{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A}
            << false;
        QTest::newRow("confirmation with No by default, A")
            << MessageBoxes::Kind::ConfirmationDefaultNo << Buttons{SDL_CONTROLLER_BUTTON_A} << false;
        QTest::newRow("confirmation with No by default, left to Yes, A")
            << MessageBoxes::Kind::ConfirmationDefaultNo
            << Buttons{SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_A} << true;
        QTest::newRow("information, B") << MessageBoxes::Kind::Information << Buttons{SDL_CONTROLLER_BUTTON_B} << false;
        QTest::newRow("error, B does nothing, A closes")
            << MessageBoxes::Kind::Error << Buttons{SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_A} << false;
    }

    void boxes()
    {
        QFETCH(MessageBoxes::Kind, kind);
        QFETCH(QList<SDL_GameControllerButton>, buttons);
        QFETCH(bool, answer);
        VirtualPad pad;
        QVERIFY(Open());
        QStringList openAfter;
        ModalAnswers<QMessageBox> answers([&](QMessageBox& box) {
            for (const SDL_GameControllerButton button : buttons) {
                QVERIFY(pad.Click(button));
                // What the button did: the box closed, or a focus moved or nothing, once the
                // key has been handled (the keys go out in order).
                bool handled = false;
                QMetaObject::invokeMethod(&box, [&] { handled = true; }, Qt::QueuedConnection);
                QVERIFY(QTest::qWaitFor([&] { return handled; }));
                if (box.isVisible())
                    openAfter << QString::number(button);
            }
        });
        QCOMPARE(MessageBoxes::Show(kind, QStringLiteral("消しますか？")), answer);
        QCOMPARE(answers.Answered(), 1);
        QCOMPARE(openAfter.size(), buttons.size() - 1);
    }

    // A controller plugged in while the window is open drives it, also once more after it
    // was unplugged.
    void aControllerPluggedInLaterDrivesTheWindow()
    {
        QVERIFY(Open());
        // The program listens for controllers: none is there yet.
        QTRY_VERIFY(SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0);
        VirtualPad pad;
        QVERIFY(pad.Plugged());
        QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        QTRY_COMPARE(grid_->CurrentSlot(), 2);
        pad.Unplug();
        QVERIFY(pad.Plug());
        QVERIFY(pad.Click(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        QTRY_COMPARE(grid_->CurrentSlot(), 3);
    }
};

QTEST_MAIN(GameControllerTest)
#include "GameControllerTest.moc"
