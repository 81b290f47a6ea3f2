#include "ui/SlotGridHeader.h"

#include <QPainter>
#include <QStyleOptionViewItem>

#include "ui/SlotGrid.h"

void PaintFixedCell(QPainter& painter, const QStyleOptionViewItem& option, const QString& text)
{
    const QRect& cell = option.rect;
    painter.save();
    painter.setClipRect(cell);
    painter.fillRect(cell, option.palette.brush(QPalette::Button));
    painter.setPen(option.palette.color(QPalette::Light));
    painter.drawLine(cell.topLeft(), cell.topRight());
    painter.drawLine(cell.topLeft(), cell.bottomLeft());
    painter.setFont(option.font);
    painter.setPen(option.palette.color(QPalette::ButtonText));
    painter.drawText(cell.adjusted(SlotGrid::TextIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.restore();
}

SlotGridHeader::SlotGridHeader(SlotGrid& grid) : QHeaderView(Qt::Horizontal, &grid), grid_(grid)
{
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setMinimumSectionSize(1);
    setSectionResizeMode(QHeaderView::Fixed);
}

// The section holds the cell and the grid's lines along its right and bottom edges, drawn
// as the grid draws them: through the middle of their pixels.
void SlotGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // Drawn in the colours of a cell, which are the active ones in an inactive window too.
    QStyleOptionViewItem option = grid_.CellOption();
    option.palette.setCurrentColorGroup(isEnabled() ? QPalette::Normal : QPalette::Disabled);
    option.rect = rect.adjusted(0, 0, -SlotGrid::GridLineWidth, -SlotGrid::GridLineWidth);
    PaintFixedCell(*painter, option, model()->headerData(logicalIndex, Qt::Horizontal).toString());
    painter->setPen(grid_.GridLineColor());
    painter->drawLine(QLineF(rect.topRight(), rect.bottomRight()).translated(0.5, 0.5));
    painter->drawLine(QLineF(rect.bottomLeft(), rect.bottomRight()).translated(0.5, 0.5));
}
