#pragma once

#include <QTableView>

class SlotTableModel;

// The main window's slot grid, a view of the slot model: its header row titles the columns,
// and each row is a slot, its number cell fixed. It behaves like the string grid of the
// classic toolkit: editing is switched on and off as the pointer moves and keys are
// pressed, a press on a number cell selects the whole row, and Tab and Shift+Tab wrap
// around the slot cells. The slot commands of the keys and the mouse reach the window
// through its signals.
class SlotGrid : public QTableView {
    Q_OBJECT

public:
    static constexpr int GridLineWidth = 1;
    // The text starts this far from a cell's left edge.
    static constexpr int TextIndent = 2;

    SlotGrid(SlotTableModel& model, QWidget* parent = nullptr);

    // The current cell's slot and column.
    int CurrentSlot() const;
    int CurrentColumn() const { return currentIndex().column(); }

    // Makes the slot's cell in the column current and selects that cell alone.
    void SelectCell(int slot, int column);
    // Makes the slot's name cell current and selects the whole row but its number.
    void SelectRow(int slot);
    // Is the selection exactly the whole current row?
    bool WholeRowSelected() const;

    // Ends an open in-place edit; the cell keeps what was typed.
    void CloseEditor();

    // How the grid draws its cells and lines, for its header row.
    QStyleOptionViewItem CellOption() const;
    QColor GridLineColor() const;

signals:
    // A double-click on a slot's row, or Ctrl+Enter: the game is to start from the slot.
    void StartAsked(int slot);
    // The slot commands' keys on a whole selected row.
    void DeleteAsked(int slot);
    void CopyAsked(int slot);
    void PasteAsked(int slot);
    // Ctrl+H: the history of the current cell's slot.
    void HistoryAsked(int slot);
    // The row's menu, with the point on the screen for its top-left corner: a right-click on
    // a slot's row (also on its open editor), or the keys for the current row.
    void RowMenuAsked(int slot, const QPoint& globalPos, bool byKeyboard);
    // An in-place edit of the slot's row has ended.
    void EditEnded(int slot);

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyboardSearch(const QString& search) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    class CellDelegate;

    // The editing switch: may an in-place edit start?
    void SetEditing(bool on);
    bool Editing() const;
    bool EditorOpen() const { return OpenEditorWidget() != nullptr; }
    // The grid's tooltip, the same over every cell and the header row.
    void ShowToolTip(const QHelpEvent& event, QWidget* over);
    // The press handling that follows the grid's own: remembers the cell pressed (a press
    // on the header row too) and selects the row of a number cell.
    void Pressed(const QModelIndex& cell, bool onHeader);
    void DoubleClicked();
    // The window's part of every key, also of those typed into an open editor, before the
    // grid's own: the slot commands, then the editing switch. False discards the key.
    bool SlotKey(const QKeyEvent& event);
    // The grid's own handling of a key that SlotKey let through.
    void GridKey(QKeyEvent* event);
    void AskForRowMenu();
    // Opens the editor on the current cell with the caret at a viewport point, or at the
    // end of the text.
    void OpenEditor(const QPoint* caretAt);
    QWidget* OpenEditorWidget() const;

    SlotTableModel& model_;
    // The slot of the last mouse press on the grid; 0 for the header row and before any.
    int pressedSlot_ = 0;
};
