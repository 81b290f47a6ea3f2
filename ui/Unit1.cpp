/*
 * Builds the main window and turns clicks, keys and menu entries into SlotKeeper commands. The
 * keeper holds the slot data and the grid only shows it: edited cells go to the keeper, and rows
 * are read back from its table after a change or an ended edit. Launching, exporting and importing
 * go through RunLongWork, whose working_ flag blocks a second such command and postpones a close.
 * FormCreate is the second half of construction, since the constructor leaves the grid without
 * texts and the keeper not started.
 */
#include "ui/Unit1.h"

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

#include "core/Messages.h"
#include "core/SlotKeeper.h"
#include "core/Startup.h"
#include "ui/ButtonImages.h"
#include "ui/ProgramIcon.h"
#include "ui/QtUserInterface.h"
#include "ui/SlotGrid.h"
#include "ui/Unit2.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"

namespace {

// Has to agree with the column where ShowRow writes the save time, or EditableCell would lock the
// wrong column.
constexpr int SaveTimeCol = 2;

// Changes a copy, so the result must be set on the widget to have any effect.
QFont Bold(QFont font)
{
    font.setBold(true);
    return font;
}

// The keeper's texts are UTF-8, which is what fromStdString decodes; SG1CellEdited converts back
// the same way.
QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

}  // namespace

// Creates the widgets at fixed pixel positions, then connects the handlers, and sizes the window
// last, when the menu bar and client area that determine its size exist.
TForm1::TForm1(SlotKeeper& keeper, QtUserInterface& ui, OnFirstUse<TForm2>& form2, OnFirstUse<TForm4>& form4,
               OnFirstUse<TForm5>& form5)
    : keeper_(keeper), ui_(ui), Form2(form2), Form4(form4), Form5(form5)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(MainWindowTitle));
    setWindowIcon(ProgramIcon());
    // CustomizeWindowHint drops the default title bar controls, so only those listed appear:
    // title, system menu and close button, without minimize or maximize.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* client = new QWidget(this);
    client->setFixedSize(523, 265);
    setCentralWidget(client);

    Bevel1 = new QFrame(client);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel1->setGeometry(0, 0, 521, 2);

    GroupBox1 = new QGroupBox(client);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(13, 4, 497, 57);

    Label1 = new QLabel(QStringLiteral("起動したいファイルを選び、ボタンを押して下さい。（空き）を選ぶとNew Gameです。"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The bold font is set before adjustSize, which measures the text in the current font; the
    // other order could cut the label short.
    Label1->setFont(Bold(Label1->font()));
    Label1->move(20, 16);
    Label1->adjustSize();

    Label2 = new QLabel(QStringLiteral("番号をクリックすると、行のコピー(Ctrl+C)、貼り付け(Ctrl+V)、削除(Del)ができます。"),
                        GroupBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(37, 37);
    Label2->adjustSize();

    SG1 = new SlotGrid(client);
    SG1->setObjectName(QStringLiteral("SG1"));
    SG1->setGeometry(13, 69, 497, 148);

    BitBtn1 = new QPushButton(ButtonImages::Jewel(), QStringLiteral("Quilの世界に入る"), client);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setFont(Bold(BitBtn1->font()));
    BitBtn1->setIconSize(QSize(16, 16));
    BitBtn1->setGeometry(88, 225, 145, 30);

    BitBtn2 = new QPushButton(ButtonImages::Cross(), QStringLiteral("現実に帰る"), client);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setFont(Bold(BitBtn2->font()));
    BitBtn2->setIconSize(QSize(18, 18));
    BitBtn2->setGeometry(296, 225, 145, 30);

    File1 = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    File1->setObjectName(QStringLiteral("File1"));
    Extract1 = File1->addAction(QStringLiteral("ｾｰﾌﾞﾌｧｲﾙｾｯﾄの書き出し(&E)..."));
    Extract1->setObjectName(QStringLiteral("Extract1"));
    Include1 = File1->addAction(QStringLiteral("ｾｰﾌﾞﾌｧｲﾙｾｯﾄの取り込み(&I)..."));
    Include1->setObjectName(QStringLiteral("Include1"));
    Exit1 = File1->addAction(QStringLiteral("終了(&X)"));
    Exit1->setObjectName(QStringLiteral("Exit1"));
    Help1 = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    Help1->setObjectName(QStringLiteral("Help1"));
    About1 = Help1->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)..."));
    About1->setObjectName(QStringLiteral("About1"));

    setTabOrder(SG1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    setTabOrder(BitBtn2, GroupBox1);
    SG1->setFocus();

    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    // The exit button and the menu entry share one handler, so both ways out pass through
    // closeEvent.
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::Exit1Click);
    connect(Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
    connect(Extract1, &QAction::triggered, this, &TForm1::Extract1Click);
    connect(Include1, &QAction::triggered, this, &TForm1::Include1Click);
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);
    // The signal delivers row first while this window's methods take column first, hence the swap.
    // SetCell does not report its changes as edits, so ShowRow does not come back through here.
    connect(SG1, &QTableWidget::cellChanged, this, [this](int row, int col) { SG1CellEdited(col, row); });
    connect(SG1, &SlotGrid::EditEnded, this, [this](int, int row) { ShowRow(row); });
    SG1->OnMouseMove = [this](const QMouseEvent& event) { SG1MouseMove(event); };
    SG1->OnMouseDown = [this](const QMouseEvent& event) { SG1MouseDown(event); };
    SG1->OnDblClick = [this] { SG1DblClick(); };
    SG1->OnKeyDown = [this](const QKeyEvent& event) { return SG1KeyDown(event); };
    // The path back from the keeper's changes to the window. repaint() draws at once instead of
    // waiting for the event loop, which matters while a long operation is still running.
    ui_.SetSlotsChangedHandler([this] {
        ShowTable();
        UpdateCommands();
        SG1->repaint();
    });

    // The window keeps the client area's size: fixed, and centred on the screen.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The size must be final before the next line, which centres the window using size().
    adjustSize();
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen()->availableGeometry()));
}

// The grid goes after this window's own part: an edit that its end closes must not reach
// handlers of a window that is gone.
TForm1::~TForm1()
{
    // The null signal and method match every connection from the grid to this window, so
    // cellChanged and EditEnded both stop.
    disconnect(SG1, nullptr, this, nullptr);
}

// The table and commands are brought up to date whatever Start returns; its result is only passed
// on to the caller.
bool TForm1::FormCreate(const std::string& executablePath)
{
    const QStringList headers = {QString(), QStringLiteral("プレーヤ名"), QStringLiteral("保存時刻"),
                                 QStringLiteral("コメント")};
    for (int col = 0; col < SlotGrid::ColCount; ++col)
        SG1->SetCell(col, 0, headers[col]);
    const QString digits = QStringLiteral("１２３４５６７８");
    // Needs one digit for each slot row: row 1 takes the character at index 0, row 8 the one at
    // index 7.
    for (int row = 1; row <= SlotGrid::LastRow; ++row)
        SG1->SetCell(0, row, digits.at(row - 1));

    const bool created = keeper_.Start(executablePath);
    ShowTable();
    UpdateCommands();
    return created;
}

// Reached only from closeEvent after its working_ test, so the keeper is not stopped inside a
// RunLongWork operation.
void TForm1::FormDestroy()
{
    keeper_.Stop();
}

// While a long operation runs, the window stays open until it has ended.
void TForm1::closeEvent(QCloseEvent* event)
{
    // The refused close is remembered, and RunLongWork calls close() again once working_ is false.
    if (working_) {
        closePending_ = true;
        event->ignore();
        return;
    }
    FormDestroy();
    event->accept();
}

void TForm1::ShowTable()
{
    // An open edit would write its old text over what the keeper just changed.
    SG1->CloseEditor();
    // Slot numbers equal grid rows, so counting from 1 leaves the header row alone.
    for (int slot = 1; slot <= SlotCount; ++slot)
        ShowRow(slot);
}

void TForm1::ShowRow(int slot)
{
    // EditEnded passes a plain grid row, so this test keeps header row 0 and other numbers outside
    // the slots from indexing the table.
    if (slot < 1 || slot > SlotCount)
        return;
    const SlotRow& row = keeper_.Table()[slot];
    SG1->SetCell(1, slot, Text(row.name));
    SG1->SetCell(2, slot, Text(row.saveTime));
    SG1->SetCell(3, slot, Text(row.comment));
}

// Derives the enabled states from working_ and the keeper, so it has to be called again whenever
// either changes.
void TForm1::UpdateCommands()
{
    BitBtn1->setEnabled(!working_);
    Extract1->setEnabled(!working_ && keeper_.ExportEnabled());
    Include1->setEnabled(!working_);
}

void TForm1::RunLongWork(const std::function<void()>& work)
{
    // A disabled start button would hand the focus on to the exit button, where the Space
    // or Enter of a player coming back from the game would end the program. The window's
    // client area holds it meanwhile; no key does anything there.
    const QPointer<QWidget> focused = focusWidget();
    // Must happen before UpdateCommands disables the button, because disabling is what would pass
    // the focus on.
    if (focused == BitBtn1)
        centralWidget()->setFocus(Qt::OtherFocusReason);
    working_ = true;
    UpdateCommands();
    // Events can still reach the window during this call, so a close or another command may arrive
    // nested inside it and find working_ set.
    work();
    working_ = false;
    // Comes before the focus is restored, as a disabled button cannot take it.
    UpdateCommands();
    if (focused && isActiveWindow())
        focused->setFocus(Qt::OtherFocusReason);
    // Comes last, because this close can go through and stop the keeper.
    if (closePending_)
        close();
}

// A text the keeper refuses stays in the cell until the edit ends; the cell then shows
// the row as the keeper keeps it.
void TForm1::SG1CellEdited(int col, int row)
{
    const std::string text = SG1->Cell(col, row).toStdString();
    if (col == 1)
        keeper_.SetName(row, text);
    else if (col == 3)
        keeper_.SetComment(row, text);
}

// With slot 4 occupied, (1, 4) and (3, 4) can be edited but (2, 4) cannot; with slot 4 empty, none
// of them can.
bool TForm1::EditableCell(int col, int row) const
{
    return col != SaveTimeCol && keeper_.Occupied(row);
}

void TForm1::BitBtn1Click()
{
    if (working_)
        return;
    RunLongWork([this] { keeper_.Launch(SG1->Row()); });
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::Extract1Click()
{
    // working_ is tested first, so the chooser does not even open during a long operation.
    // ChosenFolder is read only after the dialog was accepted.
    if (working_ || Form2->exec() != QDialog::Accepted)
        return;
    RunLongWork([this] { keeper_.ExportSet(Form2->ChosenFolder); });
}

void TForm1::Include1Click()
{
    if (working_ || Form4->exec() != QDialog::Accepted)
        return;
    RunLongWork([this] { keeper_.ImportSet(Form4->ChosenFolder); });
}

void TForm1::About1Click()
{
    // Has no working_ check, since the box only shows information and moves no saves.
    Form5->exec();
}

void TForm1::SG1MouseMove(const QMouseEvent& event)
{
    int col = 0;
    int row = 0;
    // CellAt goes first because it fills in col and row; outside every cell the && skips
    // EditableCell and switches editing off.
    SG1->SetEditing(SG1->CellAt(event.position().toPoint(), &col, &row) && EditableCell(col, row));
}

void TForm1::SG1MouseDown(const QMouseEvent& event)
{
    int col = 0;
    int row = 0;
    if (!SG1->CellAt(event.position().toPoint(), &col, &row))
        return;
    // Stored for the header row too: ClickRow 0 is what makes SG1DblClick ignore a double-click
    // there.
    ClickCol = col;
    ClickRow = row;
    if (row == 0)
        return;
    // A press on the number in (0, 3) selects columns 1 to 3 of row 3, the state in which
    // SG1KeyDown accepts the copy, paste and delete keys.
    if (col == 0)
        SG1->SelectRow(row);
    else
        SG1->SelectCell(col, row);
}

// Relies on the press that precedes a double-click: SG1MouseDown has then stored ClickRow and made
// that row current.
void TForm1::SG1DblClick()
{
    if (ClickRow == 0 || working_)
        return;
    // The question takes the focus, which must not find an editor still open.
    SG1->CloseEditor();
    const std::string question =
        keeper_.Occupied(ClickRow) ? messages::StartWithSlotQuestion(ClickRow) : std::string(messages::NewGameQuestion);
    if (ui_.Confirm(question))
        RunLongWork([this] { keeper_.Launch(SG1->Row()); });
}

// Slot commands first, on a whole selected row; then the editing switch, which discards
// every key but Tab and the arrows where no edit may start.
bool TForm1::SG1KeyDown(const QKeyEvent& event)
{
    const int key = event.key();
    if (SG1->WholeRowSelected()) {
        // The keypad flag is dropped so that it does not spoil the exact comparison below;
        // Ctrl+Shift+C still fails it, as does Ctrl+C with a mouse button held.
        const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
        const bool controlAlone =
            modifiers == Qt::ControlModifier && QGuiApplication::mouseButtons() == Qt::NoButton;
        const int row = SG1->Row();
        if (key == Qt::Key_Delete) {
            // The edit ends before the slot changes, so typed text goes to the old contents and
            // not to the emptied slot. Pasting keeps the same order.
            SG1->CloseEditor();
            keeper_.DeleteSlot(row);
        }
        if (key == Qt::Key_C && controlAlone)
            keeper_.CopySlot(row);
        if (key == Qt::Key_V && controlAlone) {
            SG1->CloseEditor();
            keeper_.PasteSlot(row);
        }
    }

    // Asked only after the slot commands, because they can change the answer: pasting into an
    // empty slot may make its row occupied.
    const bool editable = EditableCell(SG1->Col(), SG1->Row());
    SG1->SetEditing(editable);
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // These keys pass even where editing is off, so the user can still move away from such a
        // cell.
        return true;
    default:
        return editable;
    }
}
