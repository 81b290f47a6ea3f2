#pragma once

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

// The controls that the window itself lays out: those it shows, without other windows (its
// menus, its dialogs) and without the insides of its lists, grids and trees, which lay
// themselves out.
inline QList<QWidget*> LaidOutControls(const QWidget& window)
{
    QList<QWidget*> controls;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        bool own = control->isVisibleTo(&window);
        for (const QWidget* up = control; own && up != &window; up = up->parentWidget())
            own = !up->isWindow() && (up == control || !qobject_cast<const QAbstractScrollArea*>(up));
        if (own)
            controls << control;
    }
    return controls;
}

// A button's text as it shows: a single & marks the letter of its access key and is not drawn.
inline QString ShownText(QString text)
{
    static const QRegularExpression mark(QStringLiteral("&(.)"));
    return text.replace(mark, QStringLiteral("\\1"));
}

// A label's text as it shows: rich text without its markup.
inline QString LabelText(const QLabel& label)
{
    if (label.textFormat() == Qt::PlainText ||
        (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(label.text())))
        return label.text();
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}

// The rules of every window's layout: each control lies inside its parent and on no other
// control beside it, each label's and button's text is whole where it stands, and a control
// that holds a line of text is at least a line high.
inline void CheckLayoutRules(const QWidget& window)
{
    const QList<QWidget*> controls = LaidOutControls(window);
    for (QWidget* control : controls) {
        const QString name = window.objectName() + " " + window.windowTitle() + ": " + control->objectName() +
                             " (" + control->metaObject()->className() + ")";
        const QWidget* parent = control->parentWidget();
        QVERIFY2(parent->rect().contains(control->geometry()), qPrintable(name));
        for (QWidget* other : controls) {
            if (other != control && other->parentWidget() == parent)
                QVERIFY2(!other->geometry().intersects(control->geometry()),
                         qPrintable(name + " / " + other->objectName()));
        }
        const QFontMetrics metrics = control->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(control); label && !label->text().isEmpty()) {
            const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
            const QRect needed = metrics.boundingRect(label->contentsRect(), flags, LabelText(*label));
            QVERIFY2(label->contentsRect().contains(needed),
                     qPrintable(name + " needs " + QString::number(needed.width()) + "x" +
                                QString::number(needed.height())));
        }
        if (auto* button = qobject_cast<QPushButton*>(control))
            QVERIFY2(metrics.horizontalAdvance(ShownText(button->text())) + 8 <= button->width(),
                     qPrintable(name));  // 8: the button's frame
        if (qobject_cast<QLabel*>(control) || qobject_cast<QPushButton*>(control) || qobject_cast<QLineEdit*>(control))
            QVERIFY2(metrics.height() <= control->height(), qPrintable(name));
    }
}
