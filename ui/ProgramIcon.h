#pragma once

#include <QIcon>
#include <QImage>

// The program's icon: a yellow spiral with rays on a grey stone, 32 x 32 pixels in the 16
// colours of the Windows VGA palette, transparent around the stone. The executable and every
// window show it.
QImage ProgramIconImage();
QIcon ProgramIcon();
