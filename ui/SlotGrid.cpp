#include "ui/SlotGrid.h"

#include <algorithm>
#include <array>

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "core/SlotTable.h"
#include "ui/CurrentCellFocus.h"
#include "ui/FittedSaveTime.h"
#include "ui/SlotGridHeader.h"
#include "ui/SlotTableModel.h"
#include "ui/StorableTextValidator.h"

namespace {

using Column = SlotTableModel::Column;

// Widths of the cells' insides; each column also holds the grid line on its right.
constexpr std::array<int, SlotTableModel::ColumnCount> ColWidths = {14, 105, 95, 275};
constexpr int RowHeight = 15;

// Keeps every key it is given: keys that end the edit are taken by the grid before the
// editor sees them, and no key goes on to the grid a second time.
class CellEditor : public QLineEdit {
public:
    explicit CellEditor(QWidget* parent) : QLineEdit(parent)
    {
        setFrame(false);
        setValidator(new StorableTextValidator(this));
        // A right-click on it is one on its row: the grid opens the row's menu.
        setContextMenuPolicy(Qt::NoContextMenu);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        QLineEdit::keyPressEvent(event);
        event->accept();
    }
};

bool IsMouse(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Draws the cells as the classic grid did and runs the in-place editor.
class SlotGrid::CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(SlotGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new CellEditor(parent);
        // The cell follows every keystroke, so there is nothing for Esc to undo.
        SlotGrid* grid = grid_;
        connect(editor, &QLineEdit::textEdited, grid, [grid, editor] { grid->commitData(editor); });
        return editor;
    }

    // Only a text that changed elsewhere reaches the editor, so the caret stays put.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = static_cast<QLineEdit*>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        if (line->text() != text) {
            line->setText(text);
            line->selectAll();
        }
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (index.column() == SlotTableModel::NumberCol) {
            PaintFixedCell(*painter, option, text);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorRole back = selected ? QPalette::Highlight : QPalette::Base;
        const QPalette::ColorRole fore = selected ? QPalette::HighlightedText : QPalette::Text;

        painter->save();
        painter->setClipRect(option.rect);
        painter->fillRect(option.rect, option.palette.brush(back));
        const QRect textRect = option.rect.adjusted(TextIndent, 0, 0, 0);
        painter->setFont(option.font);
        // The Japanese fonts at hand have wider digits than MS P Gothic, and a 12-hour time
        // adds its marker: a save time that does not fit is shortened, a pixel clear of the
        // grid line. Never drawn narrower than its font: at 96 DPI an 8 would read as a 3.
        const QString shown = index.column() == SlotTableModel::SaveTimeCol
                                  ? FittedSaveTime(text, painter->fontMetrics(), textRect.width() - 1)
                                  : text;
        painter->setPen(option.palette.color(fore));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = option.palette.color(back);
            grid_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, grid_);
        }
        painter->restore();
    }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            QPointer<QWidget> alive(editor);
            if (!grid_->SlotKey(*key))
                return true;
            if (!alive || grid_->OpenEditorWidget() != editor)
                return true;
            switch (key->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                grid_->CloseEditor();
                grid_->GridKey(key);
                return true;
            default:
                break;
            }
        } else if (editor && event->type() == QEvent::MouseButtonDblClick) {
            grid_->DoubleClicked();
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    SlotGrid* grid_;
};

SlotGrid::SlotGrid(SlotTableModel& model, QWidget* parent) : QTableView(parent), model_(model)
{
    setHorizontalHeader(new SlotGridHeader(*this));
    setModel(&model);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int col = 0; col < SlotTableModel::ColumnCount; ++col)
        setColumnWidth(col, ColWidths[col] + GridLineWidth);
    for (int row = 0; row < model.rowCount(); ++row)
        setRowHeight(row, RowHeight + GridLineWidth);
    // The header row is a row of the grid's height.
    horizontalHeader()->setFixedHeight(RowHeight + GridLineWidth);

    // The cells fill the grid exactly, inside a sunken two-pixel border.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoScroll(false);
    setDragEnabled(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new CellDelegate(this));
    viewport()->setMouseTracking(true);
    horizontalHeader()->viewport()->setMouseTracking(true);
    horizontalHeader()->viewport()->installEventFilter(this);
    SelectCell(1, SlotTableModel::NameCol);
}

int SlotGrid::CurrentSlot() const
{
    return SlotTableModel::SlotOfRow(currentIndex().row());
}

void SlotGrid::SelectCell(int slot, int column)
{
    selectionModel()->setCurrentIndex(model_.Cell(slot, Column(column)), QItemSelectionModel::ClearAndSelect);
}

// The selection runs from the last column to the current cell in the name column.
void SlotGrid::SelectRow(int slot)
{
    selectionModel()->setCurrentIndex(model_.Cell(slot, SlotTableModel::NameCol), QItemSelectionModel::NoUpdate);
    selectionModel()->select(
        QItemSelection(model_.Cell(slot, SlotTableModel::NameCol), model_.Cell(slot, SlotTableModel::CommentCol)),
        QItemSelectionModel::ClearAndSelect);
}

bool SlotGrid::WholeRowSelected() const
{
    const QItemSelection selection = selectionModel()->selection();
    if (selection.size() != 1)
        return false;
    const QItemSelectionRange& range = selection.first();
    const int row = currentIndex().row();
    return range.left() == SlotTableModel::NameCol && range.right() == SlotTableModel::CommentCol &&
           range.top() == row && range.bottom() == row;
}

QStyleOptionViewItem SlotGrid::CellOption() const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return option;
}

QColor SlotGrid::GridLineColor() const
{
    const QStyleOptionViewItem option = CellOption();
    return QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
}

void SlotGrid::SetEditing(bool on)
{
    setEditTriggers(on ? QAbstractItemView::AnyKeyPressed : QAbstractItemView::NoEditTriggers);
}

bool SlotGrid::Editing() const
{
    return editTriggers() != QAbstractItemView::NoEditTriggers;
}

void SlotGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QModelIndex edited = currentIndex();
    QTableView::closeEditor(editor, hint);
    emit EditEnded(SlotTableModel::SlotOfRow(edited.row()));
}

// A screen reader hears the cell the focus came to: as the window opens, and when the focus
// comes back from the buttons, the row's menu or another window.
void SlotGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    TellFocusOnCurrentCell(*this);
}

void SlotGrid::CloseEditor()
{
    if (QWidget* editor = OpenEditorWidget()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QWidget* SlotGrid::OpenEditorWidget() const
{
    return indexWidget(currentIndex());
}

// A left press on a slot cell makes it current, or opens the editor on the current cell;
// any press takes the focus. Then the press is remembered, and a number cell selects its row.
void SlotGrid::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    if (event->button() == Qt::LeftButton && index.isValid() && index.column() != SlotTableModel::NumberCol) {
        if (index == currentIndex() && Editing())
            OpenEditor(&point);
        else
            SelectCell(SlotTableModel::SlotOfRow(index.row()), index.column());
    }
    Pressed(index, false);
}

// The second press of a double-click: the double-click runs instead of the grid's own
// handling of the press, then the press is remembered as any other.
void SlotGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        DoubleClicked();
    Pressed(indexAt(event->position().toPoint()), false);
}

// No range is ever dragged out. Where the pointer is decides the editing switch.
void SlotGrid::mouseMoveEvent(QMouseEvent* event)
{
    SetEditing(model_.Editable(indexAt(event->position().toPoint())));
}

void SlotGrid::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

// The header row is the grid's first row for the mouse: a press there takes the focus and
// is remembered, and the pointer over it switches editing off.
bool SlotGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::ToolTip) {
        ShowToolTip(static_cast<const QHelpEvent&>(*event), horizontalHeader()->viewport());
        return true;
    }
    if (watched != horizontalHeader()->viewport() || !IsMouse(*event))
        return QTableView::eventFilter(watched, event);
    const auto& mouse = static_cast<const QMouseEvent&>(*event);
    switch (event->type()) {
    case QEvent::MouseMove:
        SetEditing(false);
        break;
    case QEvent::MouseButtonDblClick:
        setFocus(Qt::MouseFocusReason);
        if (mouse.button() == Qt::LeftButton)
            DoubleClicked();
        Pressed({}, true);
        break;
    case QEvent::MouseButtonPress:
        setFocus(Qt::MouseFocusReason);
        Pressed({}, true);
        break;
    default:
        break;
    }
    return true;
}

// The cells have no tooltips of their own.
bool SlotGrid::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    ShowToolTip(static_cast<const QHelpEvent&>(*event), viewport());
    return true;
}

void SlotGrid::ShowToolTip(const QHelpEvent& event, QWidget* over)
{
    QToolTip::showText(event.globalPos(), toolTip(), over);
}

void SlotGrid::Pressed(const QModelIndex& cell, bool onHeader)
{
    if (onHeader) {
        pressedSlot_ = 0;
        return;
    }
    if (!cell.isValid())
        return;
    pressedSlot_ = SlotTableModel::SlotOfRow(cell.row());
    if (cell.column() == SlotTableModel::NumberCol)
        SelectRow(pressedSlot_);
    else
        SelectCell(pressedSlot_, cell.column());
}

void SlotGrid::DoubleClicked()
{
    if (pressedSlot_ != 0)
        emit StartAsked(pressedSlot_);
}

void SlotGrid::keyPressEvent(QKeyEvent* event)
{
    // Tab is taken here too, so it never moves the focus out of the grid.
    event->accept();
    if (!SlotKey(*event))
        return;
    GridKey(event);
}

// Slot commands first, on a whole selected row; then the editing switch, which discards
// every key but Tab and the arrows where no edit may start.
bool SlotGrid::SlotKey(const QKeyEvent& event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const int slot = CurrentSlot();
    // The keys themselves where no menu of the window system's comes for them first (Shift+F10
    // on X11 and Wayland).
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        AskForRowMenu();
        return false;
    }
    // The double-click of the keyboard, on the current row; an open edit ends first.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::ControlModifier) {
        CloseEditor();
        emit StartAsked(slot);
        return false;
    }
    // The keyboard's press on the number cell. In an open edit it stays a space.
    if (key == Qt::Key_Space && modifiers == Qt::ShiftModifier && !EditorOpen()) {
        SelectRow(slot);
        return false;
    }
    if (WholeRowSelected()) {
        const bool controlAlone =
            modifiers == Qt::ControlModifier && QGuiApplication::mouseButtons() == Qt::NoButton;
        if (key == Qt::Key_Delete)
            emit DeleteAsked(slot);
        if (key == Qt::Key_C && controlAlone)
            emit CopyAsked(slot);
        if (key == Qt::Key_V && controlAlone)
            emit PasteAsked(slot);
    }
    // The history is the current cell's row's, whatever is selected.
    if (key == Qt::Key_H && modifiers == Qt::ControlModifier) {
        emit HistoryAsked(slot);
        return false;
    }

    const bool editable = model_.Editable(currentIndex());
    SetEditing(editable);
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

void SlotGrid::AskForRowMenu()
{
    const QRect cell = visualRect(currentIndex());
    emit RowMenuAsked(CurrentSlot(), viewport()->mapToGlobal(cell.bottomLeft()), true);
}

// The window system's menu of the keyboard: Windows sends one for Shift+F10, which Qt gives
// no key event, and for the Menu key after its key event; X11 sends one for the Menu key
// before it. Whichever comes second goes to the menu already open.
void SlotGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() == QContextMenuEvent::Keyboard) {
        AskForRowMenu();
        return;
    }
    const QModelIndex index = indexAt(event->pos());
    if (event->reason() != QContextMenuEvent::Mouse || !index.isValid()) {
        event->ignore();
        return;
    }
    emit RowMenuAsked(SlotTableModel::SlotOfRow(index.row()), event->globalPos(), false);
}

// Typing never jumps to a cell that starts with the letter typed.
void SlotGrid::keyboardSearch(const QString&) {}

void SlotGrid::GridKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OpenEditor(nullptr);
        break;
    // Their texts are control characters, which open no editor.
    case Qt::Key_Delete:
    case Qt::Key_Escape:
        break;
    default:
        // Ctrl+C copies a slot into the program's own clipboard; the system's stays the user's.
        if (event->matches(QKeySequence::Copy))
            break;
        QTableView::keyPressEvent(event);
        break;
    }
    event->accept();
}

void SlotGrid::OpenEditor(const QPoint* caretAt)
{
    const QModelIndex current = currentIndex();
    if (!Editing() || !current.isValid() || current.column() == SlotTableModel::NumberCol ||
        !edit(current, QAbstractItemView::AllEditTriggers, nullptr))
        return;
    auto* editor = qobject_cast<QLineEdit*>(OpenEditorWidget());
    if (!editor)
        return;
    editor->deselect();
    editor->setCursorPosition(caretAt ? editor->cursorPositionAt(editor->mapFrom(viewport(), *caretAt))
                                      : int(editor->text().size()));
}

// The current cell moves through the slot cells only; Tab and Shift+Tab wrap around.
QModelIndex SlotGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    constexpr int firstCol = SlotTableModel::NameCol;
    constexpr int lastCol = SlotTableModel::CommentCol;
    const int lastRow = model_.rowCount() - 1;
    int col = currentIndex().column();
    int row = currentIndex().row();
    const bool control = modifiers & Qt::ControlModifier;
    switch (action) {
    case MoveUp:
        row = std::max(0, row - 1);
        break;
    case MoveDown:
        row = std::min(lastRow, row + 1);
        break;
    case MoveLeft:
        col = std::max(firstCol, col - 1);
        break;
    case MoveRight:
        col = std::min(lastCol, col + 1);
        break;
    case MoveHome:
        col = firstCol;
        row = control ? 0 : row;
        break;
    case MoveEnd:
        col = lastCol;
        row = control ? lastRow : row;
        break;
    case MovePageUp:
        row = 0;
        break;
    case MovePageDown:
        row = lastRow;
        break;
    case MoveNext:
        if (++col > lastCol) {
            col = firstCol;
            row = row == lastRow ? 0 : row + 1;
        }
        break;
    case MovePrevious:
        if (--col < firstCol) {
            col = lastCol;
            row = row == 0 ? lastRow : row - 1;
        }
        break;
    }
    return model_.index(row, col);
}
