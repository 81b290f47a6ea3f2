#include "ui/RowMenu.h"

#include <QKeySequence>

RowMenu::RowMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("RowMenu"));
}

// The keys are only shown: the action belongs to no window, so they stay the grid's.
QAction* RowMenu::AddCommand(const QString& text, const QKeySequence& keys, std::function<void(int row)> command)
{
    QAction* action = addAction(text);
    action->setShortcut(keys);
    connect(action, &QAction::triggered, this, [this, command = std::move(command)] { command(row_); });
    return action;
}

void RowMenu::Open(int row, const QPoint& globalPos, bool byKeyboard)
{
    row_ = row;
    popup(globalPos);
    if (byKeyboard && !actions().isEmpty())
        setActiveAction(actions().first());
}
