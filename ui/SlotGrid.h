#pragma once

#include <functional>

#include <QTableWidget>

// The main window's slot grid: row 0 and column 0 are fixed header cells, rows 1 to 8
// hold the slots and columns 1 to 3 their name, save time and comment. It behaves like
// the string grid of the classic toolkit: the main window's handlers run on every mouse
// move, press, double-click and key, and decide whether in-place editing is on.
class SlotGrid : public QTableWidget {
    Q_OBJECT

public:
    static constexpr int ColCount = 4;
    static constexpr int RowCount = 9;
    static constexpr int LastCol = ColCount - 1;
    static constexpr int LastRow = RowCount - 1;
    static constexpr int SaveTimeCol = 2;

    explicit SlotGrid(QWidget* parent = nullptr);

    QString Cell(int col, int row) const;
    // Sets a cell's text without reporting it as an edit.
    void SetCell(int col, int row, const QString& text);

    // The current cell.
    int Col() const { return currentColumn(); }
    int Row() const { return currentRow(); }

    // Makes (col, row) current and selects that cell alone.
    void SelectCell(int col, int row);
    // Makes (1, row) current and selects columns 1 to the last of the row.
    void SelectRow(int row);
    // Is the selection exactly the whole current row?
    bool WholeRowSelected() const;

    // The cell under a point of the viewport; false outside every cell.
    bool CellAt(const QPoint& point, int* col, int* row) const;

    // The editing switch: may an in-place edit start?
    void SetEditing(bool on);
    bool Editing() const;
    // Ends an open in-place edit; the cell keeps what was typed.
    void CloseEditor();
    bool EditorOpen() const { return OpenEditorWidget() != nullptr; }

    // The main window's handlers. OnKeyDown sees every key, also those typed into an open
    // editor, before the grid does; it returns false to discard the key.
    std::function<void(const QMouseEvent&)> OnMouseMove;
    std::function<void(const QMouseEvent&)> OnMouseDown;
    std::function<void()> OnDblClick;
    std::function<bool(const QKeyEvent&)> OnKeyDown;
    // A right-click on a slot row, also on its open editor, with the point on the screen.
    // The keys that open the row's menu reach OnKeyDown.
    std::function<void(int row, const QPoint& globalPos)> OnRowMenu;

signals:
    // An in-place edit of the cell has ended.
    void EditEnded(int col, int row);

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyboardSearch(const QString& search) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    class CellDelegate;

    bool IsSlotCell(const QModelIndex& index) const;
    // The grid's own handling of a key that the handler let through.
    void GridKey(QKeyEvent* event);
    // Opens the editor on the current cell with the caret at a viewport point, or at the
    // end of the text.
    void OpenEditor(const QPoint* caretAt);
    QWidget* OpenEditorWidget() const;
};
