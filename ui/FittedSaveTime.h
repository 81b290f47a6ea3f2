#pragma once

#include <QString>

class QFontMetrics;

// A save time ("yyyy/mm/dd" and the time of day, a 12-hour time with its marker) as it is
// drawn in a room of that many pixels: whole where it fits at the font's own width, else
// shortened in steps that keep it readable, each taken only where the one before it does
// not fit: thin spaces between its parts, then the year in two digits, then without the
// year (each with spaces, then thin ones), then with the marker against the time, and at
// last cut off with an ellipsis.
QString FittedSaveTime(const QString& time, const QFontMetrics& metrics, int room);
