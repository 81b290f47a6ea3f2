/*
 * Queues a call on the view that finds the accessible cell at its current index and sends a focus
 * event for it.
 */
#include "ui/CurrentCellFocus.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QPointer>

void TellFocusOnCurrentCell(QAbstractItemView& view)
{
    QMetaObject::invokeMethod(
        &view,
        [view = QPointer<QAbstractItemView>(&view)] {
            // Checked when the queued call runs, not when it is queued: the focus may have moved
            // on in between.
            if (!view || !view->hasFocus() || !view->currentIndex().isValid() || !QAccessible::isActive())
                return;
            QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
            if (!table || !table->tableInterface())
                return;
            const QModelIndex current = view->currentIndex();
            QAccessibleInterface* cell = table->tableInterface()->cellAt(current.row(), current.column());
            if (!cell)
                return;
            QAccessibleEvent event(cell, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        },
        Qt::QueuedConnection);
}
