#pragma once

#include <QIcon>

// The pictures of the main window's two buttons, each with its greyed look for the
// disabled button, in the 16 colours of the classic palette.
namespace ButtonImages {

// 16 x 16: a circular yellow jewel in a grey ring (the start button).
QIcon Jewel();
// 18 x 18: a red cross (the exit button).
QIcon Cross();

}  // namespace ButtonImages
