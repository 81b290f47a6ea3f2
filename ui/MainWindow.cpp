#include "ui/MainWindow.h"

#include <cstdlib>

#include <QAction>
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
#include "ui/ExportChooser.h"
#include "ui/GameController.h"
#include "ui/HistoryWindow.h"
#include "ui/ImportChooser.h"
#include "ui/ProgramIcon.h"
#include "ui/QtUserInterface.h"
#include "ui/RowMenu.h"
#include "ui/SlotGrid.h"
#include "ui/WidgetNames.h"
#include "ui/WorkView.h"

namespace {

QFont Bold(QFont font)
{
    font.setBold(true);
    return font;
}

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

// Qt ends the program with exit() when its connection to the X server breaks: what was
// typed since the last store is stored on the way out, with no window left to say more.
SlotKeeper* keeperAtExit = nullptr;

void StoreAtExit()
{
    if (keeperAtExit)
        platform::IgnoreFailure(keeperAtExit->Texts().StoreChangesUnseen(), "no window is left to say it");
}

}  // namespace

MainWindow::MainWindow(SlotKeeper& keeper, QtUserInterface& ui, WorkView& work,
                       OnFirstUse<ExportChooser>& exportChooser, OnFirstUse<ImportChooser>& importChooser,
                       OnFirstUse<AboutBox>& aboutBox)
    : keeper_(keeper), ui_(ui), exportChooser_(exportChooser), importChooser_(importChooser), aboutBox_(aboutBox)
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

    slotGrid_ = new SlotGrid(client);
    slotGrid_->setObjectName(QStringLiteral("SG1"));
    slotGrid_->setAccessibleName(QStringLiteral("セーブファイル"));
    slotGrid_->setGeometry(13, 69, 497, 148);
    // A controller's A asks to start the current row, as a double-click on it does.
    GameController::SetAcceptKey(*slotGrid_, QKeySequence(Qt::CTRL | Qt::Key_Return));

    startButton_ = new QPushButton(ButtonImages::Jewel(), QStringLiteral("Quilの世界に入る"), client);
    startButton_->setObjectName(widget_names::StartButton);
    startButton_->setFont(Bold(startButton_->font()));
    startButton_->setIconSize(QSize(16, 16));
    startButton_->setGeometry(88, 225, 145, 30);

    exitButton_ = new QPushButton(ButtonImages::Cross(), QStringLiteral("現実に帰る"), client);
    exitButton_->setObjectName(widget_names::ExitButton);
    exitButton_->setFont(Bold(exitButton_->font()));
    exitButton_->setIconSize(QSize(18, 18));
    exitButton_->setGeometry(296, 225, 145, 30);

    fileMenu_ = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    fileMenu_->setObjectName(QStringLiteral("File1"));
    exportAction_ = fileMenu_->addAction(QStringLiteral("ｾｰﾌﾞﾌｧｲﾙｾｯﾄの書き出し(&E)..."));
    exportAction_->setObjectName(QStringLiteral("Extract1"));
    importAction_ = fileMenu_->addAction(QStringLiteral("ｾｰﾌﾞﾌｧｲﾙｾｯﾄの取り込み(&I)..."));
    importAction_->setObjectName(QStringLiteral("Include1"));
    exitAction_ = fileMenu_->addAction(QStringLiteral("終了(&X)"));
    exitAction_->setObjectName(QStringLiteral("Exit1"));
    helpMenu_ = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    helpMenu_->setObjectName(QStringLiteral("Help1"));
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
    connect(aboutAction_, &QAction::triggered, this, &MainWindow::ShowAbout);
    connect(slotGrid_, &QTableWidget::cellChanged, this, [this](int row, int col) { GridCellEdited(col, row); });
    connect(slotGrid_, &SlotGrid::EditEnded, this, [this](int, int row) { GridEditEnded(row); });
    storeTimer_ = new QTimer(this);
    storeTimer_->setSingleShot(true);
    storeTimer_->setInterval(1000);
    connect(storeTimer_, &QTimer::timeout, this, [this] { keeper_.Texts().StoreChanges(); });
    // A logout may end the program without closing its window.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { keeper_.Texts().StoreChanges(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { keeper_.Texts().StoreChanges(); });
    static const int storesAtExit = std::atexit(StoreAtExit);
    static_cast<void>(storesAtExit);
    keeperAtExit = &keeper_;
    slotGrid_->OnMouseMove = [this](const QMouseEvent& event) { GridMouseMove(event); };
    slotGrid_->OnMouseDown = [this](const QMouseEvent& event) { GridMouseDown(event); };
    slotGrid_->OnDblClick = [this] { GridDoubleClick(); };
    slotGrid_->OnKeyDown = [this](const QKeyEvent& event) { return GridKeyDown(event); };
    slotGrid_->OnRowMenu = [this](int row, const QPoint& globalPos) { OpenRowMenu(row, globalPos); };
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
    if (keeperAtExit == &keeper_)
        keeperAtExit = nullptr;
    disconnect(slotGrid_, nullptr, this, nullptr);
}

bool MainWindow::Start(const std::string& executablePath)
{
    const QStringList headers = {QString(), QStringLiteral("プレーヤ名"), QStringLiteral("保存時刻"),
                                 QStringLiteral("コメント")};
    for (int col = 0; col < SlotGrid::ColCount; ++col)
        slotGrid_->SetCell(col, 0, headers[col]);
    const QString digits = QStringLiteral("１２３４５６７８");
    for (int row = 1; row <= SlotGrid::LastRow; ++row)
        slotGrid_->SetCell(0, row, digits.at(row - 1));
    // The grid's own headers stay hidden; screen readers name the columns and rows by them.
    QStringList slotNumbers = {QString()};
    for (int row = 1; row <= SlotGrid::LastRow; ++row)
        slotNumbers << QString::number(row);
    slotGrid_->setHorizontalHeaderLabels(headers);
    slotGrid_->setVerticalHeaderLabels(slotNumbers);

    const bool created = keeper_.Start(executablePath);
    ShowTable();
    UpdateCommands();
    return created;
}

// While a long operation runs, the window stays open until it has ended.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (keeper_.Busy()) {
        closePending_ = true;
        event->ignore();
        return;
    }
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
    for (int slot = 1; slot <= SlotCount; ++slot)
        ShowRow(slot);
}

void MainWindow::ShowRow(int slot)
{
    if (slot < 1 || slot > SlotCount)
        return;
    const SlotRow row = keeper_.Row(slot);
    slotGrid_->SetCell(1, slot, Text(row.name));
    slotGrid_->SetCell(SlotGrid::SaveTimeCol, slot, Text(row.saveTime));
    slotGrid_->SetCell(3, slot, Text(row.comment));
}

void MainWindow::UpdateCommands()
{
    const bool busy = keeper_.Busy();
    startButton_->setEnabled(!busy);
    exportAction_->setEnabled(!busy && keeper_.Slots().AnyOccupied());
    importAction_->setEnabled(!busy);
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

// A text the keeper refuses stays in the cell until the edit ends; the cell then shows
// the row as the keeper keeps it.
void MainWindow::GridCellEdited(int col, int row)
{
    const std::string text = slotGrid_->Cell(col, row).toStdString();
    if (col == 1)
        keeper_.SetName(row, text);
    else if (col == 3)
        keeper_.SetComment(row, text);
    if (!storeTimer_->isActive())
        storeTimer_->start();
}

void MainWindow::GridEditEnded(int row)
{
    ShowRow(row);
    storeTimer_->stop();
    keeper_.Texts().StoreChanges();
}

// As a launcher's wrapper the program ends with the cycle, so that the launcher sees its game
// end. A launch that did not start the game leaves the window open.
void MainWindow::LaunchSelectedRow()
{
    RunKeeperCommand([this] {
        if (keeper_.Launches().Launch(slotGrid_->Row()).Ran() && keeper_.LaunchesACommand())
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
    keeper_.Texts().StoreChanges();
    close();
}

bool MainWindow::EditableCell(int col, int row) const
{
    return col != SlotGrid::SaveTimeCol && SlotTable::Holds(row) && keeper_.Slots()[row].Occupied();
}

void MainWindow::StartClicked()
{
    if (keeper_.Busy())
        return;
    LaunchSelectedRow();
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

void MainWindow::ShowAbout()
{
    aboutBox_->exec();
}

void MainWindow::GridMouseMove(const QMouseEvent& event)
{
    int col = 0;
    int row = 0;
    slotGrid_->SetEditing(slotGrid_->CellAt(event.position().toPoint(), &col, &row) && EditableCell(col, row));
}

void MainWindow::GridMouseDown(const QMouseEvent& event)
{
    int col = 0;
    int row = 0;
    if (!slotGrid_->CellAt(event.position().toPoint(), &col, &row))
        return;
    clickCol_ = col;
    clickRow_ = row;
    if (row == 0)
        return;
    if (col == 0)
        slotGrid_->SelectRow(row);
    else
        slotGrid_->SelectCell(col, row);
}

void MainWindow::GridDoubleClick()
{
    if (clickRow_ != 0)
        AskToStart(clickRow_);
}

void MainWindow::AskToStart(int row)
{
    if (keeper_.Busy())
        return;
    // The question takes the focus, which must not find an editor still open.
    slotGrid_->CloseEditor();
    // A damaged slot cannot start: no question whose Yes could only end in this error.
    if (keeper_.Slots()[row].Damaged()) {
        ui_.ShowError(messages::DamagedSlot(row));
        return;
    }
    const std::string question = keeper_.Slots()[row].Occupied() ? messages::StartWithSlotQuestion(row)
                                                                 : std::string(messages::NewGameQuestion);
    if (ui_.Confirm(question))
        LaunchSelectedRow();
}

// Slot commands first, on a whole selected row; then the editing switch, which discards
// every key but Tab and the arrows where no edit may start.
bool MainWindow::GridKeyDown(const QKeyEvent& event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const int row = slotGrid_->Row();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::ControlModifier) {
        AskToStart(row);
        return false;
    }
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        const QRect cell = slotGrid_->visualRect(slotGrid_->currentIndex());
        OpenRowMenu(row, slotGrid_->viewport()->mapToGlobal(cell.bottomLeft()));
        return false;
    }
    // The keyboard's press on the number cell. In an open edit it stays a space.
    if (key == Qt::Key_Space && modifiers == Qt::ShiftModifier && !slotGrid_->EditorOpen()) {
        slotGrid_->SelectRow(row);
        return false;
    }
    if (slotGrid_->WholeRowSelected()) {
        const bool controlAlone =
            modifiers == Qt::ControlModifier && QGuiApplication::mouseButtons() == Qt::NoButton;
        if (key == Qt::Key_Delete)
            DeleteRow(row);
        if (key == Qt::Key_C && controlAlone)
            keeper_.Commands().Copy(row);
        if (key == Qt::Key_V && controlAlone)
            PasteRow(row);
    }
    // The history is the current cell's row's, whatever is selected.
    if (key == Qt::Key_H && modifiers == Qt::ControlModifier) {
        ShowHistory(row);
        return false;
    }

    const bool editable = EditableCell(slotGrid_->Col(), slotGrid_->Row());
    slotGrid_->SetEditing(editable);
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    default:
        return editable;
    }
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

void MainWindow::OpenRowMenu(int row, const QPoint& globalPos)
{
    historyRowAction_->setEnabled(!keeper_.Slots()[row].Damaged());
    rowMenu_->Open(row, globalPos);
}

// A damaged slot has no history to show: the user learns why, as a double-click on it does.
void MainWindow::ShowHistory(int row)
{
    slotGrid_->CloseEditor();
    if (keeper_.Slots()[row].Damaged()) {
        ui_.ShowError(messages::DamagedSlot(row));
        return;
    }
    HistoryWindow history(keeper_, row, this);
    history.exec();
}

void MainWindow::SelectRowForCommand(int row)
{
    slotGrid_->CloseEditor();
    slotGrid_->SelectRow(row);
}
