#include "ui/SlotGrid.h"

#include <array>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QValidator>

#include "core/SlotTable.h"

namespace {

// Widths of the cells' insides; each column also holds the grid line on its right.
constexpr std::array<int, SlotGrid::ColCount> ColWidths = {14, 105, 95, 275};
constexpr int RowHeight = 15;
constexpr int GridLineWidth = 1;
// The text starts this far from a cell's left edge.
constexpr int TextIndent = 2;

// Nothing that the settings file cannot hold is typed in.
class StorableTextValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        return EditAllowed(input.toStdString()) ? Acceptable : Invalid;
    }
};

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
        const bool fixed = index.row() == 0 || index.column() == 0;
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorRole back = fixed ? QPalette::Button : selected ? QPalette::Highlight : QPalette::Base;
        const QPalette::ColorRole fore =
            fixed ? QPalette::ButtonText : selected ? QPalette::HighlightedText : QPalette::Text;

        painter->save();
        painter->setClipRect(option.rect);
        painter->fillRect(option.rect, option.palette.brush(back));
        if (fixed) {
            // The raised look of the header cells.
            painter->setPen(option.palette.color(QPalette::Light));
            painter->drawLine(option.rect.topLeft(), option.rect.topRight());
            painter->drawLine(option.rect.topLeft(), option.rect.bottomLeft());
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        QRect textRect = option.rect.adjusted(TextIndent, 0, 0, 0);
        painter->setFont(option.font);
        // A save time shows whole. The Japanese fonts at hand have wider digits than
        // MS P Gothic, and a 12-hour time adds its marker, so where it does not fit it is
        // drawn narrower, a pixel clear of the grid line. Scaled: a font's stretch narrows
        // the text on Windows by less than it asks, and the end would be cut off.
        const int width = painter->fontMetrics().horizontalAdvance(text);
        const int room = textRect.width() - 1;
        painter->save();
        if (index.column() == SlotGrid::SaveTimeCol && index.row() > 0 && width > room) {
            painter->translate(textRect.left(), 0);
            painter->scale(qreal(room) / width, 1);
            textRect = QRect(0, textRect.top(), width, textRect.height());
        }
        painter->setPen(option.palette.color(fore));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter->restore();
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
            if (grid_->OnKeyDown && !grid_->OnKeyDown(*key))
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
            if (grid_->OnDblClick)
                grid_->OnDblClick();
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    SlotGrid* grid_;
};

SlotGrid::SlotGrid(QWidget* parent) : QTableWidget(RowCount, ColCount, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int col = 0; col < ColCount; ++col)
        setColumnWidth(col, ColWidths[col] + GridLineWidth);
    for (int row = 0; row < RowCount; ++row)
        setRowHeight(row, RowHeight + GridLineWidth);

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

    for (int row = 0; row < RowCount; ++row) {
        for (int col = 0; col < ColCount; ++col) {
            auto* item = new QTableWidgetItem;
            const bool fixed = row == 0 || col == 0;
            item->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            setItem(row, col, item);
        }
    }
    SelectCell(1, 1);
}

QString SlotGrid::Cell(int col, int row) const
{
    return item(row, col)->text();
}

void SlotGrid::SetCell(int col, int row, const QString& text)
{
    const QSignalBlocker quiet(this);
    item(row, col)->setText(text);
}

void SlotGrid::SelectCell(int col, int row)
{
    selectionModel()->setCurrentIndex(model()->index(row, col), QItemSelectionModel::ClearAndSelect);
}

// The selection runs from the last column to the current cell in column 1.
void SlotGrid::SelectRow(int row)
{
    selectionModel()->setCurrentIndex(model()->index(row, 1), QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(model()->index(row, 1), model()->index(row, LastCol)),
                             QItemSelectionModel::ClearAndSelect);
}

bool SlotGrid::WholeRowSelected() const
{
    const QItemSelection selection = selectionModel()->selection();
    if (selection.size() != 1)
        return false;
    const QItemSelectionRange& range = selection.first();
    return range.left() == 1 && range.right() == LastCol && range.top() == Row() && range.bottom() == Row();
}

bool SlotGrid::CellAt(const QPoint& point, int* col, int* row) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return false;
    *col = index.column();
    *row = index.row();
    return true;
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
    QTableWidget::closeEditor(editor, hint);
    emit EditEnded(edited.column(), edited.row());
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

bool SlotGrid::IsSlotCell(const QModelIndex& index) const
{
    return index.isValid() && index.row() >= 1 && index.column() >= 1;
}

// A left press on a slot cell makes it current, or opens the editor on the current cell;
// any press takes the focus. Then the main window's handler runs.
void SlotGrid::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    if (event->button() == Qt::LeftButton && IsSlotCell(index)) {
        if (index == currentIndex() && Editing())
            OpenEditor(&point);
        else
            SelectCell(index.column(), index.row());
    }
    if (OnMouseDown)
        OnMouseDown(*event);
}

// The second press of a double-click: the double-click handler runs instead of the
// grid's own handling of the press, then the press handler.
void SlotGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick();
    if (OnMouseDown)
        OnMouseDown(*event);
}

// No range is ever dragged out.
void SlotGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(*event);
}

void SlotGrid::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void SlotGrid::keyPressEvent(QKeyEvent* event)
{
    // Tab is taken here too, so it never moves the focus out of the grid.
    event->accept();
    if (OnKeyDown && !OnKeyDown(*event))
        return;
    GridKey(event);
}

// The menu keys are the main window's, which sees every key first; a menu asked for by the
// keyboard otherwise (the window system may send one for them too) would be a second one.
void SlotGrid::contextMenuEvent(QContextMenuEvent* event)
{
    int col = 0;
    int row = 0;
    if (event->reason() != QContextMenuEvent::Mouse || !CellAt(event->pos(), &col, &row) || row == 0 || !OnRowMenu) {
        event->ignore();
        return;
    }
    OnRowMenu(row, event->globalPos());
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
        QTableWidget::keyPressEvent(event);
        break;
    }
    event->accept();
}

void SlotGrid::OpenEditor(const QPoint* caretAt)
{
    const QModelIndex current = currentIndex();
    if (!Editing() || !IsSlotCell(current) || !edit(current, QAbstractItemView::AllEditTriggers, nullptr))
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
    int col = Col();
    int row = Row();
    const bool control = modifiers & Qt::ControlModifier;
    switch (action) {
    case MoveUp:
        row = std::max(1, row - 1);
        break;
    case MoveDown:
        row = std::min(LastRow, row + 1);
        break;
    case MoveLeft:
        col = std::max(1, col - 1);
        break;
    case MoveRight:
        col = std::min(LastCol, col + 1);
        break;
    case MoveHome:
        col = 1;
        row = control ? 1 : row;
        break;
    case MoveEnd:
        col = LastCol;
        row = control ? LastRow : row;
        break;
    case MovePageUp:
        row = 1;
        break;
    case MovePageDown:
        row = LastRow;
        break;
    case MoveNext:
        if (++col > LastCol) {
            col = 1;
            row = row == LastRow ? 1 : row + 1;
        }
        break;
    case MovePrevious:
        if (--col < 1) {
            col = LastCol;
            row = row == 1 ? LastRow : row - 1;
        }
        break;
    }
    return model()->index(row, col);
}
