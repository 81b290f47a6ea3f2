#pragma once

#include <QIcon>

// The pictures that the build draws from the program's SVG files (resources/*.svg) into the
// program's resources, at every scale that Qt looks for beside a picture ("drive@2x.png"):
// sharp on a screen of any pixel density.
namespace Pictures {

// The picture of that name ("drive"), at every scale.
QIcon Named(const char* name);
// The same, with the picture "<name>-greyed" as its look where it is disabled.
QIcon WithGreyedLook(const char* name);

}  // namespace Pictures
