#include "core/CatalogueFiles.h"

#include "platform/Files.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QtEndian>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>

#include <QScopeGuard>
#include <QSysInfo>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

namespace {

QString escapeField(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString unescapeField(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[++i];
            out += next == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                   : next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                   : next == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                              : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

constexpr long Overflow = 6;
constexpr long PathFileAccessError = 75;
constexpr long PathNotFound = 76;
constexpr long DatabaseExists = 3204;

QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(err::FileNotFound, QStringLiteral("File not found: %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

// No room left on the disk (or none this process may fill).
bool noRoom(int error)
{
    return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

AppError writeError(int error, const QString &path)
{
    if (noRoom(error))
        return AppError(err::DiskFull, QStringLiteral("The disk is full: '%1' could not be written.").arg(path));
    return AppError(PathFileAccessError, QStringLiteral("Path/File access error: '%1' could not be written (%2).")
                                             .arg(path, QString::fromLocal8Bit(std::strerror(error))));
}

// This computer's name as it may stand in a file name.
QString hostTag()
{
    QString host = QSysInfo::machineHostName();
    for (QChar &c : host)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-'))
            c = QLatin1Char('-');
    return host.isEmpty() ? QStringLiteral("host") : host;
}

// True when a process of this number runs (or may run: one of another user).
bool processRuns(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return true;  // not a number kill() can be asked about: assume it runs
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

// Copies whose maker cannot be asked after (written the older way, without it,
// or on another computer sharing the folder) are stale once nothing has
// changed them for this long; making one takes seconds.
constexpr qint64 StaleAfterSeconds = 24 * 60 * 60;

// The permissions (mode bits) of an existing file.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        throw AppError(PathFileAccessError, QStringLiteral("Path/File access error: '%1' cannot be read.").arg(path));
    return info.st_mode & 07777;
}

// The file a replacement is for: a symbolic link stays a link, and the file it
// points to is the one replaced. (A link to anything but a file is left for the
// open to refuse, by the name it was given.)
QString replacedFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() && info.isFile() ? info.canonicalFilePath() : path;
}

// A new file beside `target`, built completely before it takes the target's
// place with one rename: whoever looks at the target sees the old file or the
// new one, never half of one. Removed again (with its journal) unless placed.
//
// It is made at once, empty and readable by its owner only (a copy holds the
// whole catalogue, stored passwords included), and gets its final permissions
// when placed. Its name, ".<target>.<host>-<process>-<random>.tmp", says which
// process makes it, so that one left behind by a killed process is removed by
// the next run (RemoveStaleCopies) while one still being made never is.
class SiblingFile
{
public:
    explicit SiblingFile(const QString &target) : m_target(target)
    {
        RemoveStaleCopies(target);
        const QFileInfo info(target);
        const QString stem = QStringLiteral(".%1.%2-%3-").arg(info.fileName(), hostTag()).arg(::getpid());
        for (;;) {
            m_path = info.dir().filePath(stem + QStringLiteral("%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
            const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ::close(fd);
                break;
            }
            if (errno != EEXIST) {
                const int error = errno;
                m_placed = true;  // nothing to remove
                throw writeError(error, target);
            }
        }
    }

    ~SiblingFile()
    {
        if (!m_placed) {
            QFile::remove(m_path);
            QFile::remove(m_path + QStringLiteral("-journal"));
        }
    }

    SiblingFile(const SiblingFile &) = delete;
    SiblingFile &operator=(const SiblingFile &) = delete;

    const QString &path() const { return m_path; }

    // Gives the file its permissions and renames it onto the target; with
    // `replace` false only while there is no target yet.
    void place(bool replace, mode_t mode)
    {
        if (!replace && (QFileInfo::exists(m_target) || QFileInfo(m_target).isSymLink()))
            throw AppError(DatabaseExists, QStringLiteral("Database '%1' already exists.").arg(m_target));
        if (::chmod(QFile::encodeName(m_path).constData(), mode) != 0)
            throw writeError(errno, m_target);
        // rename() replaces the target in one step; QFile::rename() never replaces.
        const bool renamed = replace ? std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(m_target).constData()) == 0
                                     : QFile::rename(m_path, m_target);
        if (!renamed)
            throw AppError(PathFileAccessError, QStringLiteral("Path/File access error: '%1' could not be written.").arg(m_target));
        m_placed = true;
    }

    // An error met while the file was built, told about the file the user named
    // (`done` says what could not be done to it): the half-built copy is none
    // of the user's business.
    AppError aboutTarget(const AppError &error, const QString &named, const QString &done, bool replacing = false) const
    {
        if (error.number() == err::DiskFull)
            return AppError(err::DiskFull, QStringLiteral("'%1' could not be %2: the disk is full%3.")
                                               .arg(named, done, replacing ? QStringLiteral("; nothing was changed") : QString()));
        QString text = error.description();
        text.replace(QFileInfo(m_path).absoluteFilePath(), named).replace(m_path, named);
        return AppError(error.number(), text);
    }

private:
    QString m_target;
    QString m_path;
    bool m_placed = false;
};

// Drops the engine's shared connections when it leaves scope, so that no
// connection stays open on a file that is renamed or removed.
struct ReleaseConnections
{
    ReleaseConnections() = default;
    ReleaseConnections(const ReleaseConnections &) = delete;
    ReleaseConnections &operator=(const ReleaseConnections &) = delete;
    ~ReleaseConnections() { Connection::releaseSharedConnections(); }
};

// Writes all of `bytes` to an open file; false with errno set when it could not.
bool writeAll(int fd, const char *bytes, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

// Writes bytes into an existing file (a sibling made empty), to disk.
void writeInto(const QString &path, const QByteArray &bytes, const QString &named)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw writeError(errno, named);
    const bool written = writeAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!written)
        throw writeError(error, named);
}

// Copies the content of a database file into a sibling made for it. Only a
// regular file is read (a named pipe or device would never end).
void copyContent(const QString &original, const QString &copy)
{
    QFile source;
    QString why;
    if (!OpenRegularFileForReading(source, original, &why))
        throw AppError(PathFileAccessError, QStringLiteral("'%1' %2, not a database file.").arg(original, why));
    const int fd = ::open(QFile::encodeName(copy).constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw writeError(errno, copy);
    const auto closeCopy = qScopeGuard([fd] { ::close(fd); });
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 read = source.read(block.data(), block.size());
        if (read < 0)
            throw AppError(PathFileAccessError, QStringLiteral("Path/File access error: '%1' cannot be read.").arg(original));
        if (read == 0)
            break;
        if (!writeAll(fd, block.constData(), read))
            throw writeError(errno, copy);
    }
    if (::fsync(fd) != 0)
        throw writeError(errno, copy);
}

// Writes a file readable and writable by its owner only, from its creation on.
void writePrivateFile(const QString &path, const QString &text)
{
    SiblingFile written(path);
    writeInto(written.path(), text.toUtf8(), path);
    written.place(true, 0600);
}

std::shared_ptr<Connection> openFile(const QString &path, const QString &password)
{
    return Connection::openDatabase(path, false, false, QStringLiteral(";PWD=") + quoteConnectionValue(password) + QLatin1Char(';'));
}

bool markedReadOnly(const QFileInfo &info)
{
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & anyWrite);
}

// A file that is replaced must be writable, and so must its folder. A file or
// folder without any write permission counts as read-only for every user.
void requireReplaceable(const QString &path)
{
    const QFileInfo file(path);
    if (markedReadOnly(file))
        throw AppError(PathFileAccessError, QStringLiteral("'%1' is read-only; nothing was changed.").arg(path));
    if (markedReadOnly(QFileInfo(file.absolutePath())))
        throw AppError(PathFileAccessError,
                       QStringLiteral("The folder '%1' is read-only, so '%2' cannot be replaced; nothing was changed.")
                           .arg(file.absolutePath(), file.fileName()));
}

// Copies an open database file with its permissions, inside a read transaction
// so that no other writer is half-way through a change.
void copyDatabaseFile(Connection &db, const QString &path, const QString &copy)
{
    db.beginTransaction();
    db.queryNative(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    try {
        copyContent(path, copy);
    } catch (const AppError &) {
        db.commit();
        throw;
    }
    db.commit();
}

void requireFolder(const QString &dataFolder)
{
    if (!QFileInfo(dataFolder).isDir())
        throw AppError(PathNotFound, QStringLiteral("Path not found: the folder '%1' does not exist.").arg(dataFolder));
}

QString quoteName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The value a seed field stands for in a column of the given type. A value the
// column cannot hold is an error that says why.
QVariant seedValue(const QString &text, FieldType type)
{
    if (text.isEmpty())
        return {};
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression decimalNumber(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    static const QRegularExpression plainDate(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    bool ok = false;
    switch (type) {
    case FieldType::Boolean:
        if (text == QLatin1String("1") || text == QLatin1String("-1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        throw AppError(err::TypeMismatch, QStringLiteral("'%1' is not a Boolean (1 or 0)").arg(text));
    case FieldType::Integer:
    case FieldType::Long: {
        const bool small = type == FieldType::Integer;
        const qint64 low = small ? -32768 : qint64(INT32_MIN);
        const qint64 high = small ? 32767 : qint64(INT32_MAX);
        if (!wholeNumber.match(text).hasMatch())
            throw AppError(err::TypeMismatch, QStringLiteral("'%1' is not a whole number").arg(text));
        const qint64 value = text.toLongLong(&ok);
        if (!ok || value < low || value > high)
            throw AppError(Overflow, QStringLiteral("%1 is outside the range of a %2-bit whole number (%3 to %4)")
                                         .arg(text).arg(small ? 16 : 32).arg(low).arg(high));
        return value;
    }
    case FieldType::Single:
    case FieldType::Double: {
        // Only plain decimal numbers: "inf" and "nan" are not numbers a column can hold.
        if (!decimalNumber.match(text).hasMatch())
            throw AppError(err::TypeMismatch, QStringLiteral("'%1' is not a finite decimal number").arg(text));
        const double value = QLocale::c().toDouble(text, &ok);
        const double limit = type == FieldType::Single ? double(FLT_MAX) : DBL_MAX;
        if (!ok || !std::isfinite(value) || std::fabs(value) > limit)
            throw AppError(Overflow, QStringLiteral("%1 is outside the range of a %2 number")
                                         .arg(text, type == FieldType::Single ? QStringLiteral("single-precision")
                                                                              : QStringLiteral("double-precision")));
        return value;
    }
    case FieldType::Date: {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!plainDate.match(text).hasMatch() || !date.isValid())
            throw AppError(err::TypeMismatch, QStringLiteral("'%1' is not a date written YYYY-MM-DD").arg(text));
        return date;
    }
    default:
        return unescapeField(text);
    }
}

// "<file> line <n>, column <c> (<name>)": where a seed error is.
QString seedPlace(const QString &path, qsizetype line, qsizetype column, const QString &name = {})
{
    QString place = QStringLiteral("%1 line %2, column %3").arg(path).arg(line).arg(column);
    if (!name.isEmpty())
        place += QStringLiteral(" (%1)").arg(name);
    return place;
}

// The lines of a seed file without their line ends (LF or CR LF). The file must
// be UTF-8 and may not hold a carriage return anywhere else.
QStringList readSeedLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(err::FileNotFound, QStringLiteral("File not found: %1").arg(path));
    const QList<QByteArray> rawLines = file.readAll().split('\n');
    QStringList lines;
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        QByteArray raw = rawLines[i];
        if (raw.endsWith('\r'))
            raw.chop(1);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = utf8(raw);
        if (utf8.hasError()) {
            // Decode again byte by byte to find where the bad sequence starts.
            QStringDecoder stepwise(QStringDecoder::Utf8);
            QString good;
            for (const char byte : std::as_const(raw)) {
                const QString decoded = stepwise(QByteArrayView(&byte, 1));
                if (stepwise.hasError())
                    break;
                good += decoded;
            }
            throw AppError(err::InvalidCall, QStringLiteral("%1, character %2: the text is not valid UTF-8")
                                                 .arg(seedPlace(path, i + 1, good.count(QLatin1Char('\t')) + 1))
                                                 .arg(good.size() + 1));
        }
        if (const qsizetype cr = line.indexOf(QLatin1Char('\r')); cr >= 0)
            throw AppError(err::InvalidCall, QStringLiteral("%1, character %2: a carriage return without a line feed; "
                                                            "lines must end with LF or CR LF")
                                                 .arg(seedPlace(path, i + 1, line.left(cr).count(QLatin1Char('\t')) + 1))
                                                 .arg(cr + 1));
        lines << line;
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The table files of a seed folder, by table name. Every .tsv file must name a
// table exactly: a name that differs only in case, or names no table, is an error.
QMap<QString, QString> tableFiles(const QDir &folder, const QStringList &tables)
{
    QMap<QString, QString> files;
    for (const QString &name : folder.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name)) {
        const QString table = name.chopped(4);
        if (name.endsWith(QLatin1String(".tsv")) && tables.contains(table)) {
            files.insert(table, folder.filePath(name));
            continue;
        }
        for (const QString &known : tables)
            if (known.compare(table, Qt::CaseInsensitive) == 0)
                throw AppError(err::FileNotFound, QStringLiteral("%1 differs from the table name %2 only in case; name it %2.tsv")
                                                      .arg(folder.filePath(name), known));
        throw AppError(err::FileNotFound, QStringLiteral("%1 names no table of the database").arg(folder.filePath(name)));
    }
    if (files.isEmpty())
        throw AppError(err::FileNotFound, QStringLiteral("The folder '%1' holds no table files (<Table>.tsv); nothing was loaded.")
                                              .arg(folder.path()));
    return files;
}

void setStamp(Connection &db, int stamp)
{
    // A pragma takes no parameters; the stamp is a number written by us.
    db.executeNative(QStringLiteral("PRAGMA user_version = %1").arg(stamp));
}

// The rows of `table` in `from` whose key (first column) is not among `skipKeys`,
// inserted into the same table of `to`, in the columns both tables have.
// The quoted names of the table's columns both databases have, in the order
// of `from` (columns are matched by name, without regard to case).
QStringList sharedColumns(Connection &from, Connection &to, const QString &table)
{
    const QVector<Column> toColumns = to.tableColumns(table);
    QStringList names;
    for (const Column &column : from.tableColumns(table))
        for (const Column &target : toColumns)
            if (target.name.compare(column.name, Qt::CaseInsensitive) == 0)
                names << quoteName(target.name);
    return names;
}

// Copies the row of key `id` of `from` into `to` under the key `as`.
void copyRow(Connection &from, Connection &to, const QString &table, qint64 id, qint64 as)
{
    const QStringList names = sharedColumns(from, to, table);
    if (names.isEmpty())
        return;
    Recordset row = from.queryNative(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(names.join(QStringLiteral(", ")), quoteName(table), names.first()), {id});
    if (row.eof())
        return;
    QVariantList values{as};
    for (int i = 1; i < row.fieldCount(); ++i)
        values << row.field(i);
    to.executeNative(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(quoteName(table), names.join(QStringLiteral(", ")), QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                     values);
}

long copyRows(Connection &from, Connection &to, const QString &table, const QSet<QString> &skipKeys)
{
    const QStringList names = sharedColumns(from, to, table);
    if (names.isEmpty())
        return 0;
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quoteName(table), names.join(QStringLiteral(", ")),
                                    QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    Recordset rows = from.queryNative(QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), quoteName(table)));
    long copied = 0;
    for (; !rows.eof(); rows.moveNext()) {
        if (skipKeys.contains(rows.field(0).toString()))
            continue;
        QVariantList values;
        for (int i = 0; i < rows.fieldCount(); ++i)
            values << rows.field(i);
        to.executeNative(insert, values);
        ++copied;
    }
    return copied;
}

// Puts the user's own changes to the parts (PartsEdits of `old`) into `fresh`,
// whose PartsEdits already holds the same rows. The number of parts changed or
// removed; `moved` counts the added parts kept under a new key.
long applyPartsEdits(Connection &old, Connection &fresh, long &moved)
{
    const QString edits = QLatin1String(PartsEditsTable);
    if (!old.tableNames().contains(edits, Qt::CaseInsensitive) || !fresh.tableNames().contains(edits, Qt::CaseInsensitive))
        return 0;
    const QStringList freshTables = fresh.tableNames();
    const QStringList oldTables = old.tableNames();
    long applied = 0;
    for (Recordset rs = old.queryNative(QStringLiteral("SELECT TableName, RowID, Kind FROM %1").arg(quoteName(edits))); !rs.eof(); rs.moveNext()) {
        const QString table = rs.field(0).toString();
        const qint64 id = rs.field(1).toLongLong();
        const QString kind = rs.field(2).toString();
        if (!freshTables.contains(table) || !oldTables.contains(table))
            continue;
        const QVector<Column> columns = fresh.tableColumns(table);
        if (columns.isEmpty())
            continue;
        const QString key = quoteName(columns.first().name);
        const bool shippedToo = !fresh.queryNative(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(key, quoteName(table)), {id}).eof();
        if (kind == QLatin1String("removed") || kind == QLatin1String("changed")) {
            fresh.executeNative(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoteName(table), key), {id});
            if (kind == QLatin1String("changed"))
                copyRow(old, fresh, table, id, id);
            ++applied;
        } else if (kind == QLatin1String("added") && shippedToo) {
            // The shipped table took the key: the user's part moves to a free one.
            Recordset top = fresh.queryNative(QStringLiteral("SELECT max(%1) FROM %2").arg(key, quoteName(table)));
            const qint64 free = top.field(0).toLongLong() + 1;
            copyRow(old, fresh, table, id, free);
            ++moved;
            fresh.executeNative(QStringLiteral("UPDATE %1 SET RowID = ? WHERE TableName = ? AND RowID = ?").arg(quoteName(edits)), {free, table, id});
        }
    }
    return applied;
}

// The keys (first column) of the rows of a table.
QSet<QString> rowKeys(Connection &db, const QString &table)
{
    QSet<QString> keys;
    const QVector<Column> columns = db.tableColumns(table);
    if (columns.isEmpty())
        return keys;
    Recordset rows = db.queryNative(QStringLiteral("SELECT %1 FROM %2").arg(quoteName(columns.first().name), quoteName(table)));
    for (; !rows.eof(); rows.moveNext())
        keys.insert(rows.field(0).toString());
    return keys;
}

}  // namespace

int SeedStamp(const QString &dataFolder)
{
    requireFolder(dataFolder);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QDir folder(dataFolder);
    // schema.sql too when the folder has it (a folder to load may hold table files only).
    const QStringList files = folder.entryList({QStringLiteral("schema.sql"), QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (const QString &name : std::as_const(files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw AppError(err::FileNotFound, QStringLiteral("File not found: %1").arg(file.fileName()));
        hash.addData(name.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(file.readAll());
    }
    // 31 bits of the digest, never 0 (a file without a stamp).
    const QByteArray digest = hash.result();
    const int stamp = int(qFromBigEndian<quint32>(digest.constData()) & 0x7fffffffU);
    return stamp == 0 ? 1 : stamp;
}

int CatalogueStamp(Connection &db)
{
    Recordset rs = db.queryNative(QStringLiteral("PRAGMA user_version"));
    return rs.eof() ? 0 : rs.field(0).toInt();
}

void CopyCatalogueFile(const QString &original, const QString &copy)
{
    SiblingFile copied(copy);
    try {
        copyContent(original, copied.path());
        copied.place(false, 0600);
    } catch (const AppError &e) {
        throw copied.aboutTarget(e, copy, QStringLiteral("written"));
    }
}

CatalogueRefresh RefreshCatalogueFile(const QString &shipped, const QString &copy, const QString &password)
{
    CatalogueRefresh result;
    const QString file = replacedFile(copy);
    SiblingFile refreshed(file);
    ReleaseConnections release;
    try {
        copyContent(shipped, refreshed.path());
        auto old = openFile(file, password);
        auto fresh = openFile(refreshed.path(), password);
        const QStringList oldTables = old->tableNames();
        fresh->beginTransaction();
        for (const QString &table : fresh->tableNames()) {
            // The settings and the notes of the user's changes are the copy's own.
            const bool settings = table.compare(QLatin1String("INIFile"), Qt::CaseInsensitive) == 0;
            const bool notes = table.compare(QLatin1String(PartsEditsTable), Qt::CaseInsensitive) == 0;
            if (!settings && !notes)
                result.shippedRows += fresh->queryNative(QStringLiteral("SELECT count(*) FROM %1").arg(quoteName(table))).field(0).toLongLong();
            if (!oldTables.contains(table))
                continue;
            if (settings || notes) {
                fresh->executeNative(QStringLiteral("DELETE FROM %1").arg(quoteName(table)));
                const long copied = copyRows(*old, *fresh, table, {});
                if (settings)
                    result.settingsRows += copied;
            } else {
                result.userRows += copyRows(*old, *fresh, table, rowKeys(*fresh, table));
            }
        }
        result.userEdits = applyPartsEdits(*old, *fresh, result.userRows);
        fresh->commit();
    } catch (const AppError &e) {
        throw refreshed.aboutTarget(e, copy, QStringLiteral("refreshed"), true);
    }
    Connection::releaseSharedConnections();
    refreshed.place(true, 0600);
    return result;
}

void WritePrivateFile(const QString &path, const QString &text) { writePrivateFile(path, text); }

bool WriteSeedFile(Recordset &rows, const QString &path)
{
    QString text;
    QTextStream out(&text);
    WriteRecordset(rows, out, false);
    out.flush();
    writePrivateFile(path, text);
    return MaskSecrets(text) != text;
}

QString SeedText(const QVariant &value, FieldType type)
{
    if (value.isNull())
        return {};
    switch (type) {
    case FieldType::Boolean: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case FieldType::Date:
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        return escapeField(value.toString());
    default:
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return QLocale::c().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        return escapeField(value.toString());
    }
}

void CreateCatalogue(const QString &databaseFile, const QString &password, const QString &dataFolder)
{
    if (QFileInfo::exists(databaseFile) || QFileInfo(databaseFile).isSymLink())
        throw AppError(DatabaseExists, QStringLiteral("Database '%1' already exists.").arg(databaseFile));
    requireFolder(QFileInfo(databaseFile).absolutePath());
    requireFolder(dataFolder);
    const QString schema = readFile(QDir(dataFolder).filePath(QStringLiteral("schema.sql")));
    SiblingFile created(databaseFile);
    ReleaseConnections release;
    try {
        Connection::createDatabase(created.path(), password);
        auto db = openFile(created.path(), password);
        db->beginTransaction();
        db->executeNative(schema);
        LoadCatalogue(*db, dataFolder);
        setStamp(*db, SeedStamp(dataFolder));
        db->commit();
    } catch (const AppError &e) {
        throw created.aboutTarget(e, databaseFile, QStringLiteral("created"));
    }
    Connection::releaseSharedConnections();
    // Owner-only: a catalogue holds stored connection strings.
    created.place(false, 0600);
}

long LoadCatalogue(Connection &db, const QString &dataFolder)
{
    requireFolder(dataFolder);
    long loaded = 0;
    const QStringList tables = db.tableNames();
    const QMap<QString, QString> files = tableFiles(QDir(dataFolder), tables);
    for (const QString &table : tables) {
        const QString path = files.value(table);
        if (path.isEmpty())
            continue;
        const QVector<Column> tableColumns = db.tableColumns(table);
        QStringList lines = readSeedLines(path);
        if (lines.isEmpty())
            throw AppError(err::InvalidCall, QStringLiteral("%1 has no header line").arg(path));
        const QStringList header = lines.takeFirst().split(QLatin1Char('\t'));
        QVector<FieldType> types;
        QStringList names;
        for (qsizetype i = 0; i < header.size(); ++i) {
            const QString &name = header[i];
            auto found = std::find_if(tableColumns.begin(), tableColumns.end(),
                                      [&](const Column &c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; });
            if (found == tableColumns.end())
                throw AppError(err::ItemNotFound, QStringLiteral("%1: the table %2 has no column '%3'").arg(seedPlace(path, 1, i + 1), table, name));
            if (names.contains(quoteName(found->name)))
                throw AppError(err::InvalidCall, QStringLiteral("%1: the column %2 is named twice in the header").arg(seedPlace(path, 1, i + 1), found->name));
            types << found->type;
            names << quoteName(found->name);
        }
        db.executeNative(QStringLiteral("DELETE FROM %1").arg(quoteName(table)));
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(quoteName(table), names.join(QStringLiteral(", ")),
                                        QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        for (qsizetype row = 0; row < lines.size(); ++row) {
            const qsizetype line = row + 2;
            const QStringList fields = lines[row].split(QLatin1Char('\t'));
            if (fields.size() != header.size())
                throw AppError(err::InvalidCall, QStringLiteral("%1 line %2 has %3 fields, the header %4")
                                                     .arg(path).arg(line).arg(fields.size()).arg(header.size()));
            QVariantList values;
            for (qsizetype i = 0; i < fields.size(); ++i) {
                try {
                    values << seedValue(fields[i], types[i]);
                } catch (const AppError &e) {
                    throw AppError(e.number(), seedPlace(path, line, i + 1, header[i]) + QStringLiteral(": ") + e.description());
                }
            }
            try {
                db.executeNative(insert, values);
            } catch (const AppError &e) {
                throw AppError(e.number(), QStringLiteral("%1 line %2: %3").arg(path).arg(line).arg(e.description()));
            }
            ++loaded;
        }
    }
    return loaded;
}

long LoadCatalogueFile(const QString &databaseFile, const QString &password, const QString &dataFolder)
{
    requireFolder(dataFolder);
    const QString file = replacedFile(databaseFile);
    std::optional<SiblingFile> loaded;
    ReleaseConnections release;
    long rows = 0;
    {
        auto db = openFile(file, password);
        requireReplaceable(file);
        loaded.emplace(file);
        try {
            copyDatabaseFile(*db, file, loaded->path());
        } catch (const AppError &e) {
            throw loaded->aboutTarget(e, databaseFile, QStringLiteral("loaded"), true);
        }
    }
    try {
        auto db = openFile(loaded->path(), password);
        db->beginTransaction();
        rows = LoadCatalogue(*db, dataFolder);
        setStamp(*db, SeedStamp(dataFolder));
        db->commit();
    } catch (const AppError &e) {
        throw loaded->aboutTarget(e, databaseFile, QStringLiteral("loaded"), true);
    }
    Connection::releaseSharedConnections();
    loaded->place(true, modeOf(file));
    return rows;
}

void RekeyCatalogueFile(const QString &databaseFile, const QString &password, const QString &newPassword)
{
    const QString file = replacedFile(databaseFile);
    std::optional<SiblingFile> rekeyed;
    ReleaseConnections release;
    {
        auto db = openFile(file, password);  // proves the current password
        requireReplaceable(file);
        rekeyed.emplace(file);
        try {
            copyDatabaseFile(*db, file, rekeyed->path());
        } catch (const AppError &e) {
            throw rekeyed->aboutTarget(e, databaseFile, QStringLiteral("given its new password"), true);
        }
    }
    try {
        Connection::rekeyDatabase(rekeyed->path(), password, newPassword);
    } catch (const AppError &e) {
        if (e.number() == err::DiskFull)
            throw rekeyed->aboutTarget(e, databaseFile, QStringLiteral("given its new password"), true);
        throw AppError(e.number(), QStringLiteral("The password of '%1' could not be changed (%2); nothing was changed.")
                                       .arg(databaseFile, rekeyed->aboutTarget(e, databaseFile, {}).description()));
    }
    Connection::releaseSharedConnections();
    // The engine does not report every failed re-key: the copy must open with the new password.
    try {
        openFile(rekeyed->path(), newPassword)->queryNative(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const AppError &e) {
        throw AppError(e.number(), QStringLiteral("The password of '%1' could not be changed; nothing was changed.").arg(databaseFile));
    }
    Connection::releaseSharedConnections();
    rekeyed->place(true, modeOf(file));
}

bool DumpCatalogue(Connection &db, const QString &dataFolder)
{
    bool secrets = false;
    DumpFolder folder(dataFolder);
    // The tables, then the indexes written in the schema (the engine's own
    // indexes for keys have no SQL text and come back by themselves).
    Recordset schema = db.queryNative(QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('table', 'index') AND sql IS NOT NULL "
                                                     "AND name NOT LIKE 'sqlite_%' ORDER BY type = 'index', rowid"));
    QString schemaText;
    for (; !schema.eof(); schema.moveNext())
        schemaText += schema.field(0).toString() + QStringLiteral(";\n\n");
    writePrivateFile(folder.filePath(QStringLiteral("schema.sql")), schemaText);
    for (const QString &table : db.tableNames()) {
        Recordset rs = db.queryNative(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoteName(table)));
        secrets = WriteSeedFile(rs, folder.filePath(table + QStringLiteral(".tsv"))) || secrets;
    }
    folder.complete();
    return secrets;
}

DumpFolder::DumpFolder(const QString &path) : m_path(path)
{
    // The folders this run makes, outermost first.
    for (QFileInfo missing(QFileInfo(path).absoluteFilePath()); !missing.exists() && !missing.isSymLink() && !missing.isRoot();
         missing = QFileInfo(missing.absolutePath()))
        m_newFolders.prepend(missing.absoluteFilePath());
    if (!QDir().mkpath(path))
        throw AppError(PathFileAccessError, QStringLiteral("Path/File access error: %1").arg(path));
}

DumpFolder::~DumpFolder()
{
    if (m_complete)
        return;
    for (const QString &file : std::as_const(m_newFiles))
        QFile::remove(file);
    // Only when empty: whatever else was put there meanwhile stays.
    for (auto folder = m_newFolders.crbegin(); folder != m_newFolders.crend(); ++folder)
        QDir().rmdir(*folder);
}

QString DumpFolder::filePath(const QString &name)
{
    const QString file = QDir(m_path).filePath(name);
    if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink() && !m_newFiles.contains(file))
        m_newFiles << file;
    return file;
}

void RemoveStaleCopies(const QString &file)
{
    QStringList places = {QFileInfo(file).absoluteFilePath()};
    if (const QString target = replacedFile(file); target != file)
        places << target;
    const QString host = hostTag();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QString &place : std::as_const(places)) {
        const QFileInfo info(place);
        // ".<name>.<host>-<process>-<random>.tmp", or the older ".<name>.<random>.tmp";
        // each with the engine's journal beside it.
        const QRegularExpression copyName(QStringLiteral("^\\.%1\\.(?:([A-Za-z0-9-]+)-([0-9]+)-|)[0-9a-f]{8}\\.tmp(?:-journal)?$")
                                              .arg(QRegularExpression::escape(info.fileName())));
        const QDir folder = info.dir();
        const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            const QRegularExpressionMatch match = copyName.match(entry);
            if (!match.hasMatch())
                continue;
            const QString path = folder.filePath(entry);
            bool stale;
            if (match.capturedLength(2) > 0 && match.captured(1) == host) {
                stale = !processRuns(match.captured(2).toLongLong());
            } else {
                const QDateTime changed = QFileInfo(path).lastModified().toUTC();
                stale = changed.isValid() && changed.secsTo(now) > StaleAfterSeconds;
            }
            if (stale)
                QFile::remove(path);
        }
    }
}

QString MaskSecrets(const QString &text)
{
    static const QRegularExpression secret(QStringLiteral("((?:^|[;\\s])(?:PWD|Password|Database Password)\\s*=\\s*)(\\{(?:[^}]|\\}\\})*\\}|[^;]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    masked.replace(secret, QStringLiteral("\\1********"));
    return masked;
}

void WriteRecordset(Recordset &rs, QTextStream &out, bool maskSecrets)
{
    QStringList header;
    for (int i = 0; i < rs.fieldCount(); ++i)
        header << rs.fieldName(i);
    out << header.join(QLatin1Char('\t')) << '\n';
    for (; !rs.eof(); rs.moveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QString text = SeedText(rs.field(i), rs.fieldType(i));
            fields << (maskSecrets ? MaskSecrets(text) : text);
        }
        out << fields.join(QLatin1Char('\t')) << '\n';
    }
}

}  // namespace kv
