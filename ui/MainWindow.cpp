#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include "core/Messages.h"
#include "core/SlotKeeper.h"
#include "core/Startup.h"
#include "ui/AboutBox.h"
#include "ui/ButtonImages.h"
#include "ui/DesktopNotice.h"
#include "ui/ExportChooser.h"
#include "ui/GameController.h"
#include "ui/HistoryWindow.h"
#include "ui/HowToWindow.h"
#include "ui/ImportChooser.h"
#include "ui/ProgramIcon.h"
#include "ui/QtUserInterface.h"
#include "ui/RowMenu.h"
#include "ui/SyncPlaceDialog.h"
#include "ui/SlotGrid.h"
#include "ui/SlotTableModel.h"
#include "ui/UnseenStores.h"
#include "ui/WidgetNames.h"
#include "ui/WorkView.h"

namespace {

QFont Bold(QFont font)
{
    font.setBold(true);
    return font;
}

}  // namespace

MainWindow::MainWindow(SlotKeeper& keeper, QtUserInterface& ui, WorkView& work,
                       OnFirstUse<ExportChooser>& exportChooser, OnFirstUse<ImportChooser>& importChooser,
                       OnFirstUse<SyncPlaceDialog>& syncPlaceDialog, OnFirstUse<AboutBox>& aboutBox)
    : keeper_(keeper),
      ui_(ui),
      exportChooser_(exportChooser),
      importChooser_(importChooser),
      syncPlaceDialog_(syncPlaceDialog),
      aboutBox_(aboutBox)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(MainWindowTitle));
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* client = new QWidget(this);
    client->setFixedSize(ClientSize);
    setCentralWidget(client);

    topLine_ = new QFrame(client);
    topLine_->setObjectName(QStringLiteral("Bevel1"));
    topLine_->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    topLine_->setGeometry(0, 0, 521, 2);

    hintBox_ = new QGroupBox(client);
    hintBox_->setObjectName(QStringLiteral("GroupBox1"));
    hintBox_->setGeometry(13, 4, 497, 57);

    startHint_ = new QLabel(QStringLiteral("起動したいファイルを選び、ボタンを押して下さい。（空き）を選ぶとNew Gameです。"), hintBox_);
    startHint_->setObjectName(QStringLiteral("Label1"));
    startHint_->setFont(Bold(startHint_->font()));
    startHint_->move(20, 16);
    startHint_->adjustSize();

    slotCommandsHint_ = new QLabel(
        QStringLiteral("番号をクリックすると、行のコピー(Ctrl+C)、貼り付け(Ctrl+V)、削除(Del)ができます。"), hintBox_);
    slotCommandsHint_->setObjectName(QStringLiteral("Label2"));
    slotCommandsHint_->move(37, 37);
    slotCommandsHint_->adjustSize();

    slotModel_ = new SlotTableModel(keeper_, this);
    slotGrid_ = new SlotGrid(*slotModel_, client);
    slotGrid_->setObjectName(QStringLiteral("SG1"));
    slotGrid_->setAccessibleName(QStringLiteral("セーブファイル"));
    slotGrid_->setGeometry(13, 69, 497, 148);
    // A controller's A asks to start the current row, as a double-click on it does.
    GameController::SetAcceptKey(*slotGrid_, QKeySequence(Qt::CTRL | Qt::Key_Return));
    slotGrid_->setToolTip(QStringLiteral("Ctrl+Enter：選んだ行で始める　F2：名前・コメントの編集\n"
                                         "Shift+Space：行の選択　Ctrl+H：履歴\n"
                                         "メニューキー、Shift+F10：行のメニュー　F6：ボタンへ"));

    startButton_ = new QPushButton(ButtonImages::Jewel(), QStringLiteral("Quilの世界に入る"), client);
    startButton_->setObjectName(widget_names::StartButton);
    startButton_->setFont(Bold(startButton_->font()));
    startButton_->setIconSize(QSize(16, 16));
    startButton_->setGeometry(88, 225, 145, 30);
    startButton_->setToolTip(QStringLiteral("選んだ行のセーブファイルで始めます（Enter、Space。表ではCtrl+Enter）\n"
                                            "F6：次へ"));

    exitButton_ = new QPushButton(ButtonImages::Cross(), QStringLiteral("現実に帰る"), client);
    exitButton_->setObjectName(widget_names::ExitButton);
    exitButton_->setFont(Bold(exitButton_->font()));
    exitButton_->setIconSize(QSize(18, 18));
    exitButton_->setGeometry(296, 225, 145, 30);
    exitButton_->setToolTip(QStringLiteral("終わります（Enter、Space）\nF6：表へ"));

    fileMenu_ = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    fileMenu_->setObjectName(QStringLiteral("File1"));
    exportAction_ = fileMenu_->addAction(QStringLiteral("ｾｰﾌﾞﾌｧｲﾙｾｯﾄの書き出し(&E)..."));
    exportAction_->setObjectName(QStringLiteral("Extract1"));
    importAction_ = fileMenu_->addAction(QStringLiteral("ｾｰﾌﾞﾌｧｲﾙｾｯﾄの取り込み(&I)..."));
    importAction_->setObjectName(QStringLiteral("Include1"));
    syncAction_ = fileMenu_->addAction(QStringLiteral("同期(&S)"));
    syncAction_->setObjectName(QStringLiteral("Sync1"));
    syncPlaceAction_ = fileMenu_->addAction(QStringLiteral("同期先の設定(&Y)..."));
    syncPlaceAction_->setObjectName(QStringLiteral("SyncSetup1"));
    exitAction_ = fileMenu_->addAction(QStringLiteral("終了(&X)"));
    exitAction_->setObjectName(QStringLiteral("Exit1"));
    helpMenu_ = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    helpMenu_->setObjectName(QStringLiteral("Help1"));
    howToAction_ = helpMenu_->addAction(QStringLiteral("使い方(&U)..."));
    howToAction_->setObjectName(QStringLiteral("HowTo"));
    howToAction_->setShortcut(QKeySequence(Qt::Key_F1));
    aboutAction_ = helpMenu_->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)..."));
    aboutAction_->setObjectName(QStringLiteral("About1"));

    rowMenu_ = new RowMenu(this);
    rowMenu_->AddCommand(QStringLiteral("コピー(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C), [this](int row) {
        SelectRowForCommand(row);
        keeper_.Commands().Copy(row);
    });
    pasteRowAction_ =
        rowMenu_->AddCommand(QStringLiteral("貼り付け(&V)"), QKeySequence(Qt::CTRL | Qt::Key_V), [this](int row) {
            SelectRowForCommand(row);
            PasteRow(row);
        });
    deleteRowAction_ = rowMenu_->AddCommand(QStringLiteral("削除(&D)"), QKeySequence(Qt::Key_Delete), [this](int row) {
        SelectRowForCommand(row);
        DeleteRow(row);
    });
    rowMenu_->addSeparator();
    historyRowAction_ =
        rowMenu_->AddCommand(QStringLiteral("履歴(&H)..."), QKeySequence(Qt::CTRL | Qt::Key_H), [this](int row) {
            SelectRowForCommand(row);
            ShowHistory(row);
        });

    auto* focusForwards = new QAction(this);
    focusForwards->setShortcuts({QKeySequence(Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_Tab)});
    connect(focusForwards, &QAction::triggered, this, [this] { MoveFocus(true); });
    addAction(focusForwards);
    auto* focusBackwards = new QAction(this);
    focusBackwards->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
    connect(focusBackwards, &QAction::triggered, this, [this] { MoveFocus(false); });
    addAction(focusBackwards);
    startButton_->installEventFilter(this);
    exitButton_->installEventFilter(this);

    setTabOrder(slotGrid_, startButton_);
    setTabOrder(startButton_, exitButton_);
    setTabOrder(exitButton_, hintBox_);
    slotGrid_->setFocus();

    connect(startButton_, &QPushButton::clicked, this, &MainWindow::StartClicked);
    connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(exitAction_, &QAction::triggered, this, &QWidget::close);
    connect(exportAction_, &QAction::triggered, this, &MainWindow::ExportSet);
    connect(importAction_, &QAction::triggered, this, &MainWindow::ImportSet);
    connect(syncAction_, &QAction::triggered, this, &MainWindow::SyncNow);
    connect(syncPlaceAction_, &QAction::triggered, this, &MainWindow::ChooseSyncPlace);
    connect(aboutAction_, &QAction::triggered, this, &MainWindow::ShowAbout);
    connect(howToAction_, &QAction::triggered, this, &MainWindow::ShowHowTo);
    connect(slotModel_, &SlotTableModel::TextTyped, this, [this] {
        if (!storeTimer_->isActive())
            storeTimer_->start();
    });
    connect(slotGrid_, &SlotGrid::EditEnded, this, &MainWindow::GridEditEnded);
    connect(slotGrid_, &SlotGrid::StartAsked, this, &MainWindow::AskToStart);
    connect(slotGrid_, &SlotGrid::DeleteAsked, this, &MainWindow::DeleteRow);
    connect(slotGrid_, &SlotGrid::CopyAsked, this, [this](int slot) { keeper_.Commands().Copy(slot); });
    connect(slotGrid_, &SlotGrid::PasteAsked, this, &MainWindow::PasteRow);
    connect(slotGrid_, &SlotGrid::HistoryAsked, this, &MainWindow::ShowHistory);
    connect(slotGrid_, &SlotGrid::RowMenuAsked, this, &MainWindow::OpenRowMenu);
    storeTimer_ = new QTimer(this);
    storeTimer_->setSingleShot(true);
    storeTimer_->setInterval(1000);
    connect(storeTimer_, &QTimer::timeout, this, [this] { keeper_.Texts().StoreChanges(); });
    // A logout may end the program without closing its window, and can wait on no box.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { StoreChangesUnseen(keeper_); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { StoreChangesUnseen(keeper_); });
    work.SetBusyHandler([this](bool busy) { BusyChanged(busy); });
    ui_.SetSlotsChangedHandler([this] {
        ShowTable();
        UpdateCommands();
        slotGrid_->repaint();
    });

    // The window keeps the client area's size: fixed, and centred on the screen.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen()->availableGeometry()));
}

// The grid goes after this window's own part: an edit that its end closes must not reach
// handlers of a window that is gone.
MainWindow::~MainWindow()
{
    disconnect(slotGrid_, nullptr, this, nullptr);
    disconnect(slotModel_, nullptr, this, nullptr);
}

bool MainWindow::Start(const std::string& executablePath)
{
    const bool created = keeper_.Start(executablePath) == SlotKeeper::Started::Yes;
    ShowTable();
    UpdateCommands();
    return created;
}

// While a long operation runs, the window stays open until it has ended.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (keeper_.Busy()) {
        closePending_ = true;
        ui_.RequestEnd();
        event->ignore();
        return;
    }
    if (endingUnseen_)
        StopUnseen(keeper_);
    else
        keeper_.Stop();
    event->accept();
}

// A button outside a dialog takes Space alone; Enter presses the focused one too, as it
// does in the dialogs.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == startButton_ || watched == exitButton_)) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
            (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            static_cast<QPushButton*>(watched)->click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::MoveFocus(bool forward)
{
    const QList<QWidget*> stops = {slotGrid_, startButton_, exitButton_};
    const int count = int(stops.size());
    // An open edit is the grid's; the client area, which holds the focus while the game
    // runs, comes before the grid.
    QWidget* focused = focusWidget();
    int at = forward ? -1 : count;
    for (int stop = 0; stop < count; ++stop) {
        if (stops[stop] == focused || stops[stop]->isAncestorOf(focused))
            at = stop;
    }
    for (int step = 1; step <= count; ++step) {
        QWidget* next = stops[((forward ? at + step : at - step) % count + count) % count];
        if (next->isEnabled()) {
            // The style draws the focus frame of a focus that came by the keyboard.
            setAttribute(Qt::WA_KeyboardFocusChange);
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void MainWindow::ShowTable()
{
    // An open edit would write its old text over what the keeper just changed.
    slotGrid_->CloseEditor();
    slotModel_->SlotsChanged();
}

void MainWindow::UpdateCommands()
{
    const bool busy = keeper_.Busy();
    startButton_->setEnabled(!busy);
    exportAction_->setEnabled(!busy && keeper_.Slots().AnyOccupied());
    importAction_->setEnabled(!busy);
    syncAction_->setEnabled(!busy && !keeper_.Sync().Choice().place.empty());
    syncPlaceAction_->setEnabled(!busy);
    pasteRowAction_->setEnabled(!busy);
    deleteRowAction_->setEnabled(!busy);
}

void MainWindow::BusyChanged(bool busy)
{
    // A disabled start button would hand the focus on to the exit button, where the Space
    // or Enter of a player coming back from the game would end the program. The window's
    // client area holds it meanwhile; no key does anything there.
    if (busy) {
        focusBeforeWork_ = focusWidget();
        if (focusBeforeWork_ == startButton_)
            centralWidget()->setFocus(Qt::OtherFocusReason);
    }
    UpdateCommands();
    if (!busy && focusBeforeWork_ && isActiveWindow())
        focusBeforeWork_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::RunKeeperCommand(const std::function<void()>& command)
{
    command();
    if (closePending_)
        close();
}

void MainWindow::GridEditEnded()
{
    slotModel_->SlotsChanged();
    storeTimer_->stop();
    keeper_.Texts().StoreChanges();
}

// As a launcher's wrapper the program ends with the cycle, so that the launcher sees its game
// end. A launch that did not start the game leaves the window open. A save that came back
// while none of the program's windows was in front is told of on the desktop.
void MainWindow::Launch(int slot)
{
    RunKeeperCommand([this, slot] {
        const LaunchOutcome outcome = keeper_.Launches().Launch(slot);
        if (outcome.save == SaveBack::IntoSlot && !QApplication::activeWindow())
            ShowDesktopNotice(QString::fromStdString(messages::SavedIntoSlotNotice(slot)));
        if (outcome.Ran() && keeper_.LaunchesACommand())
            EndAfterTheCycle();
    });
}

void MainWindow::ShowTheSlotBeforeTheEnd(int milliseconds)
{
    endingShownMs_ = milliseconds;
}

void MainWindow::EndAfterTheCycle()
{
    if (endingShownMs_ <= 0) {
        closePending_ = true;
        return;
    }
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    QTimer::singleShot(endingShownMs_, this, &QWidget::close);
}

void MainWindow::EndRun()
{
    endingUnseen_ = true;
    StoreChangesUnseen(keeper_);
    // A chooser, dialog or box left open would keep the program running once this window
    // has closed. Outside a command none of them has changed anything yet: each ends as its
    // cancel button would. A command's own boxes end with the command (closeEvent).
    if (!keeper_.Busy()) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != this && window->isVisible())
                window->close();
        }
    }
    close();
}

void MainWindow::StartClicked()
{
    if (keeper_.Busy())
        return;
    Launch(slotGrid_->CurrentSlot());
}

void MainWindow::ExportSet()
{
    if (keeper_.Busy() || exportChooser_->exec() != QDialog::Accepted)
        return;
    RunKeeperCommand([this] { keeper_.Sets().Export(exportChooser_->ChosenFolder); });
}

void MainWindow::ImportSet()
{
    if (keeper_.Busy() || importChooser_->exec() != QDialog::Accepted)
        return;
    RunKeeperCommand([this] { keeper_.Sets().Import(importChooser_->ChosenFolder); });
}

void MainWindow::SyncNow()
{
    if (keeper_.Busy())
        return;
    RunKeeperCommand([this] { keeper_.Sync().Run(SyncOccasion::Asked); });
}

void MainWindow::ChooseSyncPlace()
{
    if (keeper_.Busy())
        return;
    syncPlaceDialog_->exec();
    UpdateCommands();
}

void MainWindow::ShowAbout()
{
    aboutBox_->exec();
}

// Made for each opening: it is seldom opened, and nothing of it is kept.
void MainWindow::ShowHowTo()
{
    HowToWindow howTo(this);
    howTo.exec();
}

// A damaged slot cannot start: no question whose Yes could only end in this error.
void MainWindow::AskToStart(int slot)
{
    if (keeper_.Busy())
        return;
    // The question takes the focus, which must not find an editor still open.
    slotGrid_->CloseEditor();
    if (keeper_.Slots()[slot].Damaged()) {
        ui_.ShowError(messages::DamagedSlot(slot));
        return;
    }
    const std::string question = keeper_.Slots()[slot].Occupied() ? messages::StartWithSlotQuestion(slot)
                                                                   : std::string(messages::NewGameQuestion);
    if (ui_.Confirm(question))
        Launch(slot);
}

void MainWindow::DeleteRow(int row)
{
    slotGrid_->CloseEditor();
    keeper_.Commands().Delete(row);
}

void MainWindow::PasteRow(int row)
{
    slotGrid_->CloseEditor();
    keeper_.Commands().Paste(row);
}

void MainWindow::OpenRowMenu(int row, const QPoint& globalPos, bool byKeyboard)
{
    historyRowAction_->setEnabled(!keeper_.Slots()[row].Damaged());
    rowMenu_->Open(row, globalPos, byKeyboard);
}

// A damaged slot or history has nothing to show: the user learns why, as a double-click on a
// damaged slot does.
void MainWindow::ShowHistory(int row)
{
    slotGrid_->CloseEditor();
    if (keeper_.History().MayShow(row) != CommandOutcome::Done)
        return;
    HistoryWindow history(keeper_, row, this);
    history.exec();
}

void MainWindow::SelectRowForCommand(int row)
{
    slotGrid_->CloseEditor();
    slotGrid_->SelectRow(row);
}
