#include "ui/VersionList.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>

namespace {

// Does the widget look the same in an active window and an inactive one?
bool LooksTheSameInactive(const QWidget& widget)
{
    return widget.palette().isEqual(QPalette::Active, QPalette::Inactive);
}

bool IsActivation(const QEvent& event)
{
    return event.type() == QEvent::WindowActivate || event.type() == QEvent::WindowDeactivate;
}

}  // namespace

// One line a version, of one height, chosen one at a time and never edited.
VersionList::VersionList(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    // Keys go to the list, not to an input method.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    header()->viewport()->installEventFilter(this);
}

// An item view draws its lines in the inactive colours while it has no focus. Without a
// current line the view picks the first, and draws itself whole.
void VersionList::focusInEvent(QFocusEvent* event)
{
    if (!currentIndex().isValid() || !LooksTheSameInactive(*viewport())) {
        QTreeWidget::focusInEvent(event);
        return;
    }
    UpdateFocusParts();
}

void VersionList::focusOutEvent(QFocusEvent* event)
{
    if (!LooksTheSameInactive(*viewport())) {
        QTreeWidget::focusOutEvent(event);
        return;
    }
    UpdateFocusParts();
}

bool VersionList::viewportEvent(QEvent* event)
{
    if (IsActivation(*event) && LooksTheSameInactive(*viewport())) {
        UpdateFocusParts();
        return QAbstractScrollArea::viewportEvent(event);
    }
    return QTreeWidget::viewportEvent(event);
}

// The header has no focus and no selection: where the palette is the same, it is not drawn again.
bool VersionList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == header()->viewport() && IsActivation(*event) && LooksTheSameInactive(*header()->viewport()))
        return true;
    return QTreeWidget::eventFilter(watched, event);
}

void VersionList::UpdateFocusParts()
{
    update(QRegion(rect()) - contentsRect());
    QModelIndexList lines = selectionModel()->selectedIndexes();
    lines << currentIndex();
    for (const QModelIndex& index : lines) {
        const QRect cell = visualRect(index);
        if (cell.isValid())
            viewport()->update(0, cell.top(), viewport()->width(), cell.height());
    }
}
