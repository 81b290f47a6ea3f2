#include "ProgramIcon.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

QImage ProgramIconImage()
{
    return QImage(QStringLiteral(":/pictures/program-icon-32.png"));
}

// Every window shows it: its pictures are read once, and let go with the application.
QIcon ProgramIcon()
{
    static QIcon icon;
    if (icon.isNull()) {
        const QDir pictures(QStringLiteral(":/pictures"), QStringLiteral("program-icon-*.png"));
        for (const QString& file : pictures.entryList())
            icon.addFile(pictures.filePath(file));
        qAddPostRoutine([] { icon = QIcon(); });
    }
    return icon;
}
