#pragma once

#include <QMessageBox>

#include "ui/MessageBoxes.h"

// A message box's text as the program gave it, without the marks where a path may wrap.
inline QString BoxText(const QMessageBox& box)
{
    return box.text().remove(MessageBoxes::ZeroWidthSpace);
}
