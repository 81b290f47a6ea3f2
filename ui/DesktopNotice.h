#pragma once

#include <QString>

// A word to the user from a program whose window is not in front: a desktop notification
// (org.freedesktop.Notifications on the session's D-Bus) on Linux, the tray's balloon on
// Windows. Nothing happens where the desktop has neither; nothing waits for an answer.
void ShowDesktopNotice(const QString& text);
