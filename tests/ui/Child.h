#pragma once

#include <QLatin1String>
#include <QObject>

// The window's widget of that type and object name, as a user finds it by its place and look;
// null when there is none.
template <class Widget>
Widget* Child(const QObject& window, const char* objectName)
{
    return window.findChild<Widget*>(QLatin1String(objectName));
}
