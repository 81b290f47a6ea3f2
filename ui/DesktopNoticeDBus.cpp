#include "ui/DesktopNotice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>

// Sent without waiting for the reply: a desktop whose notification server is slow or
// missing holds up nothing.
void ShowDesktopNotice(const QString& text)
{
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The menu entry's name is the icon's too, and ties the notice to the entry.
    const QString entry = QGuiApplication::desktopFileName();
    notify << QStringLiteral("QuilPik") << uint(0) << entry << text << QString() << QStringList()
           << QVariantMap{{QStringLiteral("desktop-entry"), entry}} << -1;
    QDBusConnection::sessionBus().send(notify);
}
