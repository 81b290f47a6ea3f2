#pragma once

#include <QChar>
#include <QDir>
#include <QFontMetrics>
#include <QString>

// The path as it fits into width pixels in the font: folder names give way to "..." from the
// left (C:\Games\Sets\Backup, C:\...\Sets\Backup, C:\...\Backup), then the drive or root
// (...\Backup), then the whole folder part (Backup). The last name is never cut, so the
// result can still be wider than width.
QString ShortenedPath(const QString& path, const QFontMetrics& metrics, int width,
                      QChar separator = QDir::separator());
