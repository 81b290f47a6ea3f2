#include "ui/SecondStart.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QWidget>

// One line each way: "show" with the caller's activation token after a space, and "shown"
// once the window is back. The socket lies in the user's own runtime folder, and is made for
// the user alone; what comes in is a request to show a window, nothing more.
namespace {

constexpr qsizetype MaxLine = 1024;
constexpr int AnswerMilliseconds = 5000;
const QByteArray ShowWord = QByteArrayLiteral("show");
const QByteArray ShownLine = QByteArrayLiteral("shown\n");

// A token is printable ASCII without spaces, as the activation protocols make them; anything
// else goes no further than here.
bool IsToken(const QByteArray& token)
{
    return std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

void BringBack(QWidget& window, const QByteArray& activationToken)
{
    // Qt's Wayland side reads the token from the environment when it asks the compositor to
    // activate a window, at once; the game, started from here later, is not to inherit it.
    const bool onWayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    if (onWayland && !activationToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", activationToken);
    if (window.isVisible())
        window.showNormal();
    QWidget* front = QApplication::activeModalWidget();
    if (!front || !front->isVisible())
        front = &window;
    if (front->isVisible()) {
        if (front->isMinimized())
            front->showNormal();
        front->raise();
        front->activateWindow();
    }
    if (onWayland)
        qunsetenv("XDG_ACTIVATION_TOKEN");
}

}  // namespace

struct SecondStartListener::Server {
    QLocalServer server;
    QPointer<QWidget> window;
};

SecondStartListener::SecondStartListener(const std::string& address, QWidget& window)
    : server_(std::make_unique<Server>())
{
    server_->window = &window;
    if (address.empty())
        return;
    const QString name = QString::fromStdString(address);
    QLocalServer& server = server_->server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(name) && server.serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(name);
        server.listen(name);
    }
    QObject::connect(&server, &QLocalServer::newConnection, &server, [server = server_.get()] {
        while (QLocalSocket* caller = server->server.nextPendingConnection()) {
            QObject::connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
            QObject::connect(caller, &QLocalSocket::readyRead, caller, [caller, server] {
                if (!caller->canReadLine()) {
                    if (caller->bytesAvailable() > MaxLine)
                        caller->abort();
                    return;
                }
                const QByteArray line = caller->readLine(MaxLine).trimmed();
                const QByteArray token = line.mid(ShowWord.size() + 1);
                if (!line.startsWith(ShowWord) || (line.size() > ShowWord.size() && line[ShowWord.size()] != ' ') ||
                    !IsToken(token)) {
                    caller->abort();
                    return;
                }
                if (server->window)
                    BringBack(*server->window, token);
                caller->write(ShownLine);
                caller->disconnectFromServer();
            });
        }
    });
}

SecondStartListener::~SecondStartListener() = default;

bool AskRunningCopyToShow(const std::string& address, const QByteArray& activationToken)
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(address));
    if (!socket.waitForConnected(AnswerMilliseconds))
        return false;
    socket.write(ShowWord + (IsToken(activationToken) && !activationToken.isEmpty() ? ' ' + activationToken : "") +
                 '\n');
    if (!socket.waitForBytesWritten(AnswerMilliseconds))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(AnswerMilliseconds))
            return false;
    }
    return socket.readLine(MaxLine) == ShownLine;
}
