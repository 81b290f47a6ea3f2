#include "ui/Pictures.h"

#include <QString>

namespace Pictures {

namespace {

QString FileOf(const QString& name)
{
    return QStringLiteral(":/pictures/") + name + QStringLiteral(".png");
}

}  // namespace

// QIcon::addFile takes beside the file the one with the "@Nx" that the screens' pixel
// density asks for.
QIcon Named(const char* name)
{
    QIcon icon;
    icon.addFile(FileOf(QLatin1String(name)));
    return icon;
}

QIcon WithGreyedLook(const char* name)
{
    QIcon icon = Named(name);
    icon.addFile(FileOf(QLatin1String(name) + QLatin1String("-greyed")), QSize(), QIcon::Disabled);
    return icon;
}

}  // namespace Pictures
