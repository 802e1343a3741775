#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace kv {

namespace {
const QByteArray ShowRequest = "show\n";
}

QString InstanceKey(const QString &programFolder, const QString &programName)
{
    const QByteArray folder = QCryptographicHash::hash(programFolder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("%1-%2-%3").arg(programName).arg(::getuid()).arg(QString::fromLatin1(folder));
}

bool AskRunningInstanceToShow(const QString &key)
{
    QLocalSocket socket;
    socket.connectToServer(key);
    if (!socket.waitForConnected(500))
        return false;
    socket.write(ShowRequest);
    socket.waitForBytesWritten(500);
    socket.waitForReadyRead(1000);  // the running copy answers once it has shown itself
    socket.disconnectFromServer();
    return true;
}

void ListenForOtherStarts(const QString &key, std::function<void()> onShow)
{
    static QLocalServer *server = nullptr;
    delete server;
    server = new QLocalServer;
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(key)) {
        // A copy that ended without cleaning up leaves its name behind.
        QLocalServer::removeServer(key);
        server->listen(key);
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [onShow] {
        while (QLocalSocket *peer = server->nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer, onShow] {
                if (peer->readAll().contains("show")) {
                    if (onShow)
                        onShow();
                    peer->write("ok\n");
                    peer->flush();
                }
                peer->disconnectFromServer();
            });
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
}

}  // namespace kv
