#pragma once

#include <QApplication>
#include <QList>

// The windows of that type that exist now, shown or not.
template <class Window>
QList<Window*> WindowsOf()
{
    QList<Window*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* typed = qobject_cast<Window*>(window))
            found << typed;
    }
    return found;
}
