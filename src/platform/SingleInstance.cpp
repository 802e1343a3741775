#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace kv {

namespace {
const QByteArray ShowRequest = "show\n";

QLocalServer *&server()
{
    static QLocalServer *listening = nullptr;
    return listening;
}
}  // namespace

QString InstanceKey(const QString &programFolder, const QString &programName)
{
    const QByteArray folder = QCryptographicHash::hash(programFolder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("%1-%2-%3").arg(programName).arg(::getuid()).arg(QString::fromLatin1(folder));
}

bool AskRunningInstanceToShow(const QString &key)
{
    // This copy is the running one: nobody else to ask.
    if (server() && server()->isListening() && server()->serverName() == key)
        return false;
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
    delete server();
    auto *listener = server() = new QLocalServer;
    listener->setSocketOptions(QLocalServer::UserAccessOption);
    if (!listener->listen(key)) {
        // A copy that ended without cleaning up leaves its name behind.
        QLocalServer::removeServer(key);
        listener->listen(key);
    }
    QObject::connect(listener, &QLocalServer::newConnection, listener, [listener, onShow] {
        while (QLocalSocket *peer = listener->nextPendingConnection()) {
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
