// The cache file holds one entry per line, newest first: the entry's name and
// its masked key, both as hex. Only the newest few entries are kept.

#include "core/KeyCache.h"

#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMessageAuthenticationCode>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace kv {
namespace {

constexpr int KeptEntries = 16;

QByteArray hmacOf(const QByteArray &password, const char *purpose, const QByteArray &salt, int iterations)
{
    QByteArray message(purpose);
    message.append('\0').append(salt).append(QByteArray::number(iterations));
    return QMessageAuthenticationCode::hash(message, password, QCryptographicHash::Sha256);
}

QByteArray entryName(const QByteArray &password, const QByteArray &salt, int iterations)
{
    return hmacOf(password, "catalogue key name", salt, iterations).toHex();
}

// The key XOR the mask, as long as the key (32 bytes: one SHA-256).
QByteArray masked(const QByteArray &key, const QByteArray &password, const QByteArray &salt, int iterations)
{
    const QByteArray mask = hmacOf(password, "catalogue key mask", salt, iterations);
    if (key.size() != mask.size())
        return {};
    QByteArray result(key.size(), '\0');
    for (qsizetype i = 0; i < key.size(); ++i)
        result[i] = char(key[i] ^ mask[i]);
    return result;
}

// The cache's lines; none when the file is missing or anyone but its owner,
// this user, may read or write it.
QList<QByteArray> readEntries()
{
    const QByteArray path = QFile::encodeName(KeyCachePath());
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()
        || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return {};
    QFile file;
    if (!OpenRegularFileForReading(file, KeyCachePath()))
        return {};
    return file.read(64 * 1024).split('\n');
}

}  // namespace

QString KeyCachePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Kelvane/catalogue-keys");
}

QByteArray CachedKey(const QByteArray &password, const QByteArray &salt, int iterations)
{
    const QByteArray name = entryName(password, salt, iterations);
    for (const QByteArray &line : readEntries()) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2 && fields[0] == name)
            return masked(QByteArray::fromHex(fields[1]), password, salt, iterations);
    }
    return {};
}

void RememberKey(const QByteArray &password, const QByteArray &salt, int iterations, const QByteArray &key)
{
    const QByteArray name = entryName(password, salt, iterations);
    const QByteArray value = masked(key, password, salt, iterations);
    if (value.isEmpty())
        return;
    QByteArray content = name + ' ' + value.toHex() + '\n';
    int kept = 1;
    for (const QByteArray &line : readEntries()) {
        if (kept >= KeptEntries)
            break;
        if (line.isEmpty() || line.startsWith(name + ' '))
            continue;
        content += line + '\n';
        ++kept;
    }
    const QString folder = QFileInfo(KeyCachePath()).absolutePath();
    if (!QDir().mkpath(folder))
        return;
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    WritePrivateFile(KeyCachePath(), content);
}

}  // namespace kv
