/*
 * Finds files whatever the letter case of their names, picks a folder the program can write to,
 * and opens and writes files with care for links, pipes and devices. The open routines work on a
 * raw descriptor, which is checked once open and only then handed to the QFile, so the check is
 * about the very file used. The whole-file writers fill a temporary file and then rename it over
 * the target. Failures come back as false, with the reason in `why` unless that is null.
 */
#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

// The exact spelling wins when several names differ only in case. With no match the exact path
// comes back rather than an empty text, so a caller that needs to know must test for the file, as
// FileExists does.
QString FindFile(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo(exact).isFile())
        return exact;
    // Hidden lets names that begin with a dot match. System adds pipes, sockets and broken links,
    // which can therefore be returned here although FileExists says no.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return exact;
}

bool FileExists(const QString &folder, const QString &name)
{
    return QFileInfo(FindFile(folder, name)).isFile();
}

bool FileExists(const QString &path)
{
    // Only the last part of the path is matched without regard to case; the folders must be
    // spelled exactly.
    const QFileInfo info(path);
    return FileExists(info.path(), info.fileName());
}

bool FolderIsWritable(const QString &folder)
{
    // Creating a file in a folder takes the search permission as well as the write permission,
    // hence both bits.
    const QFileInfo info(folder);
    // access() answers for this user, whatever the permission bits say.
    return info.isDir() && ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK | X_OK) == 0;
}

QString WithSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString WritableFolder(const QString &programFolder)
{
    if (FolderIsWritable(programFolder))
        return WithSlash(programFolder);
    // writableLocation() only names the folder, so it is created here. Both results end in a
    // slash, ready for a file name to be appended.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data + QLatin1Char('/');
}

namespace {

// "a folder", "a named pipe (FIFO)" ...: what a file of this mode is; empty for a regular file.
QString kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe (FIFO)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Opens `fd` as `file` once it is known to be a regular file; closes it otherwise.
bool adoptRegularFile(QFile &file, int fd, const QString &path, QIODevice::OpenMode mode, QString *why)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // `info` starts zeroed, so when fstat() fails the mode is 0 and the text is "not a regular
        // file".
        const QString kind = kindOf(info.st_mode);
        ::close(fd);
        if (why)
            *why = QStringLiteral("is %1").arg(kind.isEmpty() ? QStringLiteral("not a regular file") : kind);
        return false;
    }
    // Waiting is harmless on a regular file; reads and writes block as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.setFileName(path);
    // On success the QFile owns the descriptor and closes it; on failure it is still ours to
    // close.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (why)
            *why = QStringLiteral("cannot be opened (%1)").arg(file.errorString());
        return false;
    }
    return true;
}

}  // namespace

QString NotARegularFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat link {};
    // lstat() looks at the link itself, so a broken link is reported as a link and not as missing.
    if (::lstat(name.constData(), &link) != 0)
        return QStringLiteral("does not exist");
    struct stat info {};
    if (!S_ISLNK(link.st_mode))
        return kindOf(link.st_mode).isEmpty() ? QString() : QStringLiteral("is ") + kindOf(link.st_mode);
    // The target is read before stat(), so that errno below is still the one stat() set.
    const QString target = QFile::symLinkTarget(path);
    if (::stat(name.constData(), &info) != 0)
        return QStringLiteral("is a link to '%1', which cannot be reached (%2)").arg(target, systemError(errno));
    const QString kind = kindOf(info.st_mode);
    return kind.isEmpty() ? QString() : QStringLiteral("is a link to %1 ('%2')").arg(kind, target);
}

bool OpenRegularFileForReading(QFile &file, const QString &path, QString *why)
{
    // O_NONBLOCK: opening a named pipe with no writer returns at once.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // ENOENT can mean a missing file or a link to nowhere; NotARegularFile tells the two
        // apart.
        if (why)
            *why = errno == ENOENT ? NotARegularFile(path) : QStringLiteral("cannot be read (%1)").arg(systemError(errno));
        return false;
    }
    return adoptRegularFile(file, fd, path, QIODevice::ReadOnly, why);
}

bool OpenFileForWritingNoFollow(QFile &file, const QString &path, QIODevice::OpenMode mode, QString *why)
{
    // O_NOFOLLOW makes a link as the last part of the path fail with ELOOP. O_NONBLOCK makes a
    // pipe without a reader fail with ENXIO instead of waiting for one.
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Without Append an existing file is emptied as it is opened.
    flags |= mode.testFlag(QIODevice::Append) ? O_APPEND : O_TRUNC;
    const int fd = ::open(QFile::encodeName(path).constData(), flags, 0666);
    if (fd < 0) {
        // Saved first, because NotARegularFile makes system calls that may change errno.
        const int error = errno;
        if (why) {
            const QString kind = error == EISDIR || error == ENXIO ? NotARegularFile(path) : QString();
            *why = error == ELOOP      ? QStringLiteral("is a symbolic link, which is not written through")
                   : !kind.isEmpty() ? kind
                                     : QStringLiteral("cannot be written (%1)").arg(systemError(error));
        }
        return false;
    }
    return adoptRegularFile(file, fd, path, mode | QIODevice::WriteOnly, why);
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes, QString *why)
{
    // The old file stays in place until commit() renames the new one over it; if a step fails, the
    // temporary file is discarded.
    QSaveFile file(path);
    // Unbuffered, so a short write shows in what write() returns: a buffered
    // one is cut when committed without a word.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (why)
        *why = file.errorString();
    return false;
}

bool WritePrivateFile(const QString &path, const QByteArray &bytes, QString *why)
{
    const QByteArray target = QFile::encodeName(path);
    // The temporary file lies beside the target because rename() works only within one file
    // system. The process id keeps two running programs apart, and a leftover of the same name
    // must go first, or O_EXCL would refuse to create the file.
    const QByteArray temporary = target + ".tmp-" + QByteArray::number(::getpid());
    ::unlink(temporary.constData());
    // Mode 0600 applies from creation, so other users cannot read the bytes even while they are
    // being written. The rename then replaces the target, its old permissions included, and a link
    // there is replaced rather than followed.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (why)
            *why = systemError(errno);
        return false;
    }
    qsizetype written = 0;
    int error = 0;
    // write() may take only part: if 4096 of 10000 bytes go, the next round starts at 4096 with
    // 5904 left. An interrupted call is repeated, and a result of 0 is reported as a full disk so
    // that the loop cannot run forever.
    while (written < bytes.size() && error == 0) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n > 0)
            written += n;
        else if (n == 0 || errno != EINTR)
            error = n == 0 ? ENOSPC : errno;
    }
    // Synced before the rename, so that a crash cannot leave the target's name on data that never
    // reached the disk.
    const bool synced = error == 0 && ::fsync(fd) == 0;
    ::close(fd);
    if (error != 0 || !synced || ::rename(temporary.constData(), target.constData()) != 0) {
        const int failed = error ? error : errno;
        ::unlink(temporary.constData());
        if (why)
            *why = systemError(failed);
        return false;
    }
    return true;
}

bool IsSymbolicLink(const QString &path)
{
    struct stat link {};
    // True for a broken link too; false when nothing is there.
    return ::lstat(QFile::encodeName(path).constData(), &link) == 0 && S_ISLNK(link.st_mode);
}

}  // namespace kv
