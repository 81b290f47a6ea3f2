#include "ui/VersionList.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>

#include "ui/ContrastRatio.h"

namespace {

// Body text needs 4.5:1 to read on its background; the rest is room for what a style lays
// over the focused line (Fusion's light wash takes a tenth off).
constexpr double ReadableContrast = 5.5;

// The colour that share of the way (0 to 1) from one colour to the other.
QColor Between(const QColor& from, const QColor& to, float share)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share);
}

// The selected line's text in the text colour, on the selection colour where that reads,
// else on that colour taken towards the background as far as it needs. The Windows style
// draws a list's selection from the theme (pale blue, whatever the palette says) and its own
// texts on it in the text colour, not the highlighted one; Fusion's white on its blue reads
// at 3.7:1. Only these two colours are the list's own: the others follow the application's.
QPalette WithReadableSelection(QPalette palette)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = palette.color(group, QPalette::Text);
        const QColor highlight = palette.color(group, QPalette::Highlight);
        QColor selection = highlight;
        for (int tenths = 1; tenths <= 10 && ContrastRatio(text, selection) < ReadableContrast; ++tenths)
            selection = Between(highlight, palette.color(group, QPalette::Base), tenths / 10.0f);
        palette.setColor(group, QPalette::Highlight, selection);
        palette.setColor(group, QPalette::HighlightedText, text);
    }
    return palette;
}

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
    setPalette(WithReadableSelection(palette()));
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
