#pragma once

#include <QIcon>
#include <QImage>

// The program's icon: a yellow spiral with rays on a grey stone, in the 16 colours of the
// classic palette, clear around the stone. The executable, every window and the About box
// show it; the build draws it from resources/program-icon.svg at the sizes a window's icon
// is asked for, and at those of the executable's icon and of the desktop's icon theme.

// The 32 x 32 picture.
QImage ProgramIconImage();
// Every size of it.
QIcon ProgramIcon();
