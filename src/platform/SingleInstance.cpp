#include "platform/SingleInstance.h"

#include "platform/Termination.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

#include <unistd.h>

namespace kv {

namespace {
const QByteArray ShowRequest = "show\n";

QPointer<QLocalServer> &server()
{
    static QPointer<QLocalServer> listening;
    return listening;
}

// The user's own runtime folder: XDG_RUNTIME_DIR, or the private folder Qt
// makes in its place when the session has none.
QString runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    return folder;
}
}  // namespace

QString InstanceKey(const QString &programFolder, const QString &programName)
{
    const QByteArray folder = QCryptographicHash::hash(programFolder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QDir(runtimeFolder()).filePath(QStringLiteral("%1-%2-%3.socket").arg(programName).arg(::getuid()).arg(QString::fromLatin1(folder)));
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
    StopListeningForOtherStarts();
    auto *listener = new QLocalServer(QCoreApplication::instance());
    server() = listener;
    listener->setSocketOptions(QLocalServer::UserAccessOption);
    if (!listener->listen(key)) {
        // A copy that ended without cleaning up leaves its name behind.
        QLocalServer::removeServer(key);
        listener->listen(key);
    }
    // The program's ending skips destructors: the socket is removed on the way
    // out (closing removes it; the server object may be the one that is running).
    atProgramEnd([] {
        if (server())
            server()->close();
    });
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

void StopListeningForOtherStarts()
{
    // Closing the server removes its socket file.
    delete server().data();
    server() = nullptr;
}

}  // namespace kv
