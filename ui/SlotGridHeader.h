#pragma once

#include <QHeaderView>

class SlotGrid;
class QStyleOptionViewItem;

// Draws a fixed cell of the grid (a column's title, a slot's number) in the raised look of
// the classic grid's fixed cells: the button colour, a light line along its top and left
// edges, the text two pixels in.
void PaintFixedCell(QPainter& painter, const QStyleOptionViewItem& option, const QString& text);

// The grid's row of column titles, drawn as fixed cells with the grid's lines between and
// below them. It takes no clicks of its own: the grid hears the mouse on it.
class SlotGridHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit SlotGridHeader(SlotGrid& grid);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    SlotGrid& grid_;
};
