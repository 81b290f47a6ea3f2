#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

// Typing one character at a time, as a keyboard or an input method delivers it.

inline void TypeCharacter(QWidget* widget, QChar c)
{
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

inline void Type(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        TypeCharacter(widget, c);
}

// Each character goes to the widget that has the focus then: the first may open an editor,
// which takes the rest.
inline void Type(const QString& text)
{
    for (const QChar c : text)
        TypeCharacter(QApplication::focusWidget(), c);
}
