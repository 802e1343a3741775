#include "platform/SingleInstance.h"

#include "platform/Termination.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kv {

namespace {
const QByteArray ShowRequest = "show\n";

// This copy's listening socket (plain POSIX: no network library to load at start).
struct Listener
{
    int fd = -1;
    QString key;
    QSocketNotifier *notifier = nullptr;
};

Listener &listener()
{
    static Listener own;
    return own;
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

// The socket address of a key; false when the path is too long for one.
bool socketAddress(const QString &key, sockaddr_un &address)
{
    const QByteArray path = QFile::encodeName(key);
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

bool bindTo(int fd, const sockaddr_un &address)
{
    // Created for the user alone.
    const mode_t previous = ::umask(S_IRWXG | S_IRWXO);
    const int rc = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    ::umask(previous);
    return rc == 0;
}

// One later start on an accepted connection: "show" shows this copy, which
// then answers, and the connection is closed after its first message.
void answer(int peer, const std::function<void()> &onShow)
{
    auto *notifier = new QSocketNotifier(peer, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, peer, onShow] {
        char buffer[64];
        const ssize_t received = ::recv(peer, buffer, sizeof buffer, 0);
        if (received < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (received > 0 && QByteArray(buffer, int(received)).contains("show")) {
            if (onShow)
                onShow();
            ::send(peer, "ok\n", 3, MSG_NOSIGNAL);
        }
        notifier->setEnabled(false);
        notifier->deleteLater();
        ::close(peer);
    });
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
    if (listener().fd >= 0 && listener().key == key)
        return false;
    sockaddr_un address;
    if (!socketAddress(key, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    ::send(fd, ShowRequest.constData(), size_t(ShowRequest.size()), MSG_NOSIGNAL);
    // The running copy answers once it has shown itself.
    pollfd reply{fd, POLLIN, 0};
    if (::poll(&reply, 1, 1000) > 0) {
        char buffer[16];
        ::recv(fd, buffer, sizeof buffer, 0);
    }
    ::close(fd);
    return true;
}

void ListenForOtherStarts(const QString &key, std::function<void()> onShow)
{
    StopListeningForOtherStarts();
    sockaddr_un address;
    if (!socketAddress(key, address))
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    if (!bindTo(fd, address)) {
        // A copy that ended without cleaning up leaves its name behind.
        ::unlink(address.sun_path);
        if (!bindTo(fd, address)) {
            ::close(fd);
            return;
        }
    }
    if (::listen(fd, 8) != 0) {
        ::close(fd);
        ::unlink(address.sun_path);
        return;
    }
    Listener &own = listener();
    own.fd = fd;
    own.key = key;
    // The program's ending skips destructors: the socket is removed on the way out.
    atProgramEnd([] { StopListeningForOtherStarts(); });
    own.notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(own.notifier, &QSocketNotifier::activated, own.notifier, [fd, onShow] {
        int peer;
        while ((peer = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0)
            answer(peer, onShow);
    });
}

void StopListeningForOtherStarts()
{
    Listener &own = listener();
    delete own.notifier;
    own.notifier = nullptr;
    if (own.fd >= 0) {
        ::close(own.fd);
        ::unlink(QFile::encodeName(own.key).constData());
    }
    own.fd = -1;
    own.key.clear();
}

}  // namespace kv
