#include "ProgramIcon.h"

#include <QDir>
#include <QString>

QImage ProgramIconImage()
{
    return QImage(QStringLiteral(":/pictures/program-icon-32.png"));
}

QIcon ProgramIcon()
{
    QIcon icon;
    const QDir pictures(QStringLiteral(":/pictures"), QStringLiteral("program-icon-*.png"));
    for (const QString& file : pictures.entryList())
        icon.addFile(pictures.filePath(file));
    return icon;
}
