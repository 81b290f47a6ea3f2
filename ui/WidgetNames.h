#pragma once

#include <QString>

// The object names of the widgets that the tests find, by their role: the main window's
// buttons, the history window's list and buttons.
namespace widget_names {

inline const QString StartButton = QStringLiteral("startButton");
inline const QString ExitButton = QStringLiteral("exitButton");
inline const QString HistoryList = QStringLiteral("historyList");
inline const QString RestoreButton = QStringLiteral("restoreButton");
inline const QString KeepButton = QStringLiteral("keepButton");
inline const QString CloseButton = QStringLiteral("closeButton");

}  // namespace widget_names
