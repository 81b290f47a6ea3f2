#pragma once

#include <QColor>

// How well a text of one colour reads on a background of the other, as the Web Content
// Accessibility Guidelines measure it: from 1 (the same brightness) to 21 (black on white).
// Body text wants 4.5 at least.
double ContrastRatio(const QColor& one, const QColor& other);
