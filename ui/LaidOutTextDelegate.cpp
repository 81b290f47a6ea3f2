#include "ui/LaidOutTextDelegate.h"

#include <cmath>

#include <QApplication>
#include <QPainter>

void LaidOutTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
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
    painter->save();
    painter->setPen(item.palette.color(group, item.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                   : QPalette::Text));
    painter->setFont(item.font);
    const QStaticText& laidOut = LaidOut(text, item.font);
    const QSizeF natural = laidOut.size();
    if (natural.width() > room.width()) {
        // Too wide for its column: cut short with an ellipsis, as the style would.
        painter->setClipRect(room);
        painter->drawText(room, int(item.displayAlignment) | Qt::TextSingleLine,
                          item.fontMetrics.elidedText(text, item.textElideMode, room.width()));
    } else {
        // Placed as the style places a line of its own: on whole pixels vertically, and across
        // by the text's exact width.
        const QRect line = QStyle::alignedRect(item.direction, item.displayAlignment & Qt::AlignVertical_Mask,
                                               QSize(room.width(), int(natural.height())), room);
        const Qt::Alignment across = QStyle::visualAlignment(item.direction, item.displayAlignment);
        qreal left = line.left();
        if (across & Qt::AlignRight)
            left += room.width() - natural.width();
        else if (across & Qt::AlignHCenter)
            left += (room.width() - natural.width()) / 2;
        painter->drawStaticText(QPointF(left, line.top()), laidOut);
    }
    painter->restore();
}

int LaidOutTextDelegate::TextWidth(const QString& text, const QFont& font) const
{
    return int(std::ceil(LaidOut(text, font).size().width()));
}

const QStaticText& LaidOutTextDelegate::LaidOut(const QString& text, const QFont& font) const
{
    if (font != font_) {
        laidOut_.clear();
        font_ = font;
    }
    auto found = laidOut_.find(text);
    if (found == laidOut_.end()) {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font);
        found = laidOut_.insert(text, laidOut);
    }
    return *found;
}
