/*
 * Paints item texts from cached layouts: paint() has the style draw the item without its text,
 * then draws the text itself over it. TextWidth() measures the same layouts through LaidOut(), so
 * a measured width agrees with what is painted. The cache serves one font at a time and is filled
 * from const methods, hence its mutable members.
 */
#include "ui/LaidOutTextDelegate.h"

#include <cmath>

#include <QApplication>
#include <QPainter>
#include <QTextLine>

namespace {

// The text on one line of its own, as long as it is.
std::unique_ptr<QTextLayout> LineOf(const QString& text, const QFont& font)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    layout->setTextOption(option);
    // Keeps the shaping result after endLayout(), so that later draws of a kept layout need not
    // shape the text again.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid())
        line.setNumColumns(int(text.size()));
    layout->endLayout();
    return layout;
}

// Draws a laid-out line in the room as the style places its own: on whole pixels
// vertically, and across by the text's exact width.
void DrawLine(QPainter* painter, const QTextLayout& layout, const QRect& room, const QStyleOptionViewItem& item)
{
    const QTextLine line = layout.lineAt(0);
    const QRect band = QStyle::alignedRect(item.direction, item.displayAlignment & Qt::AlignVertical_Mask,
                                           QSize(room.width(), int(line.height())), room);
    const Qt::Alignment across = QStyle::visualAlignment(item.direction, item.displayAlignment);
    // Left is the default. In a room of 100 pixels, a text 60 wide moves by 40 when aligned right
    // and by 20 when centred.
    qreal left = band.left();
    if (across & Qt::AlignRight)
        left += room.width() - line.naturalTextWidth();
    else if (across & Qt::AlignHCenter)
        left += (room.width() - line.naturalTextWidth()) / 2;
    layout.draw(painter, QPointF(left, band.top()));
}

}  // namespace

void LaidOutTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    // Without this the style would draw the text as well, under the one drawn below.
    item.text.clear();
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    if (text.isEmpty())
        return;

    // The margins and colours the style gives a text of its own.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &item, widget) + 1;
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).adjusted(margin, 0, -margin, 0);
    const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (item.state & QStyle::State_Active) ? QPalette::Active
                                                                              : QPalette::Inactive;
    // The pen and the clip set below must not carry over to whatever the painter draws next.
    painter->save();
    painter->setPen(item.palette.color(group, item.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                   : QPalette::Text));
    const QTextLayout& laidOut = LaidOut(text, item.font);
    if (laidOut.lineAt(0).naturalTextWidth() > room.width()) {
        // Too wide for its column: cut short with an ellipsis, as the style would.
        painter->setClipRect(room);
        // The shortened text depends on the column's width, so its layout is made for this draw
        // alone and stays out of the cache.
        DrawLine(painter, *LineOf(item.fontMetrics.elidedText(text, item.textElideMode, room.width()), item.font),
                 room, item);
    } else {
        DrawLine(painter, laidOut, room, item);
    }
    painter->restore();
}

int LaidOutTextDelegate::TextWidth(const QString& text, const QFont& font) const
{
    if (text.isEmpty())
        return 0;
    // Rounded up: a text 41.2 wide gives 42, since a room of 41 would make paint() cut it short.
    // The margins paint() takes off both sides are not included.
    return int(std::ceil(LaidOut(text, font).lineAt(0).naturalTextWidth()));
}

const QTextLayout& LaidOutTextDelegate::LaidOut(const QString& text, const QFont& font) const
{
    // A layout holds for its font alone, so another font empties the cache; references returned
    // earlier are then dangling.
    if (font != font_) {
        laidOut_.clear();
        font_ = font;
    }
    // A text not met before gets a null entry here, which is filled at once.
    std::unique_ptr<QTextLayout>& laidOut = laidOut_[text];
    if (!laidOut)
        laidOut = LineOf(text, font);
    return *laidOut;
}
