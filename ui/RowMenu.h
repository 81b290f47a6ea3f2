#pragma once

#include <functional>

#include <QMenu>

class QKeySequence;

// The context menu of a slot row: commands that run on the row it was opened for. Each
// shows the keys that do the same in the grid; the menu itself takes no keys from the window.
class RowMenu : public QMenu {
    Q_OBJECT
public:
    explicit RowMenu(QWidget* parent);

    QAction* AddCommand(const QString& text, const QKeySequence& keys, std::function<void(int row)> command);
    // Shows the menu for the row with its top-left corner at a point of the screen; opened by
    // the keyboard, its first command is the active one, as a screen reader tells it.
    void Open(int row, const QPoint& globalPos, bool byKeyboard);

private:
    int row_ = 0;
};
