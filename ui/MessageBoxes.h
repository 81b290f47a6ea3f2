#pragma once

#include <QFont>
#include <QString>

// The program's four kinds of message box and its window font.
namespace MessageBoxes {

enum class Kind { Error, Confirmation, ConfirmationDefaultNo, Information, Plain };

// Marks the places where a long path may wrap; it shows as nothing.
inline constexpr QChar ZeroWidthSpace{0x200B};

// Shows a box of the kind, modal for the whole program and centred on the screen; a long
// path wraps inside it. True only when a confirmation was answered with "はい".
bool Show(Kind kind, const QString& text);
// The error box with a second button beside "中止(&A)" that offers a way out: the offer has
// the focus and is the default button, Esc is 中止. True when the offer was taken.
bool ShowErrorWithOffer(const QString& text, const QString& offer);

// The executable's file name cut at its first dot, every character after the first in
// lower case: "QUILPIK" and "QUILPIK.EXE" give "Quilpik".
QString ApplicationTitle(const QString& executablePath);

// "ＭＳ Ｐゴシック" at 12 pixels, or an installed Japanese Gothic font where it is missing.
QFont WindowFont();
// Makes WindowFont the font of every window; call once, after the application exists.
void SetWindowFont();

}  // namespace MessageBoxes
