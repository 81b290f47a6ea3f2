#pragma once

#include <memory>
#include <unordered_map>

#include <QFont>
#include <QString>
#include <QStyledItemDelegate>
#include <QTextLayout>

// Draws a view's texts on one line each, laid out once per distinct text and kept: a
// window's first drawing, the one that follows its activation and the fitting of its columns
// then shape each text once. The item's panel, selection and focus frame are the style's own,
// and the text goes where the style puts a text of its own.
class LaidOutTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The width the text takes in that font, drawn as paint() draws it.
    int TextWidth(const QString& text, const QFont& font) const;

private:
    const QTextLayout& LaidOut(const QString& text, const QFont& font) const;

    mutable QFont font_;
    mutable std::unordered_map<QString, std::unique_ptr<QTextLayout>> laidOut_;
};
