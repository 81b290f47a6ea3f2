#include "ui/DesktopNotice.h"

#include <QApplication>
#include <QSystemTrayIcon>

#include "ui/ProgramIcon.h"

// The balloon needs an icon in the tray; it stays there until the program is in front again
// or the balloon is clicked.
void ShowDesktopNotice(const QString& text)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    static QSystemTrayIcon* tray = [] {
        auto* icon = new QSystemTrayIcon(ProgramIcon(), qApp);
        icon->setToolTip(QStringLiteral("QuilPik"));
        QObject::connect(icon, &QSystemTrayIcon::messageClicked, icon, &QSystemTrayIcon::hide);
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, icon, [icon](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                icon->hide();
        });
        return icon;
    }();
    tray->show();
    tray->showMessage(QStringLiteral("QuilPik"), text, ProgramIcon());
}
