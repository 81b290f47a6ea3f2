#pragma once

#include <QString>

// The object names of the main window's buttons, by their role; the tests find the buttons
// by these.
namespace widget_names {

inline const QString StartButton = QStringLiteral("startButton");
inline const QString ExitButton = QStringLiteral("exitButton");

}  // namespace widget_names
