#pragma once

#include <QString>

// The object names of the main window's buttons, as the Windows program named them; the
// tests find the buttons by these.
namespace widget_names {

inline const QString StartButton = QStringLiteral("BitBtn1");
inline const QString ExitButton = QStringLiteral("BitBtn2");

}  // namespace widget_names
