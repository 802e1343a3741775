// The local engine: a database file encrypted with its password.
//
// Deriving the key of a file costs tens of milliseconds, and the program opens
// the same file several times, so one physical connection per file and password
// is kept for the process and lent to every logical connection; prepared
// statements are cached on it.

#include "core/DataBackend.h"

// The low-level SHA-1 calls, marked deprecated in OpenSSL 3, keep each round
// of the key derivation to two hash blocks.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "core/KeyCache.h"
#include "platform/Files.h"
#include "platform/SystemInfo.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <future>
#include <map>
#include <openssl/crypto.h>
#include <openssl/sha.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <ctime>

namespace kv {

FieldType fieldTypeFromDeclared(const QString &declared)
{
    const QString t = declared.trimmed().toUpper();
    if (t.startsWith(QLatin1String("BOOL")) || t == QLatin1String("BIT") || t == QLatin1String("YESNO"))
        return FieldType::Boolean;
    if (t.startsWith(QLatin1String("DATE")) || t.startsWith(QLatin1String("TIME")))
        return FieldType::Date;
    if (t == QLatin1String("INTEGER") || t == QLatin1String("SMALLINT") || t == QLatin1String("SHORT")
        || t == QLatin1String("TINYINT"))
        return FieldType::Integer;
    if (t.startsWith(QLatin1String("LONG")) || t == QLatin1String("INT") || t == QLatin1String("BIGINT"))
        return FieldType::Long;
    if (t == QLatin1String("SINGLE") || t == QLatin1String("FLOAT"))
        return FieldType::Single;
    if (t.startsWith(QLatin1String("DOUBLE")) || t == QLatin1String("REAL") || t.startsWith(QLatin1String("NUMERIC"))
        || t.startsWith(QLatin1String("DECIMAL")))
        return FieldType::Double;
    return FieldType::Text;
}

QByteArray Pbkdf2HmacSha1(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    // HMAC-SHA1 with the password as its key: the inner and outer hashes start
    // from states that hold the padded key, computed once for all rounds.
    unsigned char padded[SHA_CBLOCK] = {};
    if (password.size() > SHA_CBLOCK)
        SHA1(reinterpret_cast<const unsigned char *>(password.constData()), size_t(password.size()), padded);
    else
        std::memcpy(padded, password.constData(), size_t(password.size()));
    unsigned char pad[SHA_CBLOCK];
    SHA_CTX inner, outer;
    for (int i = 0; i < SHA_CBLOCK; ++i)
        pad[i] = padded[i] ^ 0x36;
    SHA1_Init(&inner);
    SHA1_Update(&inner, pad, sizeof pad);
    for (int i = 0; i < SHA_CBLOCK; ++i)
        pad[i] = padded[i] ^ 0x5c;
    SHA1_Init(&outer);
    SHA1_Update(&outer, pad, sizeof pad);
    const auto hmac = [&](const unsigned char *first, size_t firstSize, const unsigned char *second, size_t secondSize,
                          unsigned char *out) {
        SHA_CTX context = inner;
        SHA1_Update(&context, first, firstSize);
        if (secondSize)
            SHA1_Update(&context, second, secondSize);
        SHA1_Final(out, &context);
        context = outer;
        SHA1_Update(&context, out, SHA_DIGEST_LENGTH);
        SHA1_Final(out, &context);
    };

    QByteArray result;
    for (quint32 block = 1; result.size() < length; ++block) {
        const unsigned char number[4] = {uchar(block >> 24), uchar(block >> 16), uchar(block >> 8), uchar(block)};
        unsigned char u[SHA_DIGEST_LENGTH], t[SHA_DIGEST_LENGTH];
        hmac(reinterpret_cast<const unsigned char *>(salt.constData()), size_t(salt.size()), number, sizeof number, u);
        std::memcpy(t, u, sizeof t);
        for (int round = 1; round < iterations; ++round) {
            hmac(u, sizeof u, nullptr, 0, u);
            for (int i = 0; i < SHA_DIGEST_LENGTH; ++i)
                t[i] ^= u[i];
        }
        result.append(reinterpret_cast<const char *>(t), std::min<qsizetype>(SHA_DIGEST_LENGTH, length - result.size()));
        OPENSSL_cleanse(u, sizeof u);
        OPENSSL_cleanse(t, sizeof t);
    }
    OPENSSL_cleanse(padded, sizeof padded);
    OPENSSL_cleanse(pad, sizeof pad);
    OPENSSL_cleanse(&inner, sizeof inner);
    OPENSSL_cleanse(&outer, sizeof outer);
    return result;
}

namespace {

// Access's "Unrecognized database format".
constexpr long UnrecognizedFormat = 3343;

// "'<file>' is damaged (<what the engine found>): not a valid catalogue."
AppError damagedFile(const QString &path, const QString &finding)
{
    return AppError(UnrecognizedFormat, QStringLiteral("'%1' is damaged (%2): not a valid catalogue.").arg(path, finding));
}

QString fileOf(sqlite3 *db)
{
    const char *file = db ? sqlite3_db_filename(db, "main") : nullptr;
    return file ? QString::fromUtf8(file) : QString();
}

AppError engineError(sqlite3 *db, int rc, const QString &sql = {})
{
    const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    static const QRegularExpression noTable(QStringLiteral("^no such table: (?:\\w+\\.)?(.+)$"));
    static const QRegularExpression noColumn(QStringLiteral("^no such column: (.+)$"));
    if (auto m = noTable.match(message); m.hasMatch())
        return tableNotFound(m.captured(1));
    if (auto m = noColumn.match(message); m.hasMatch())
        return unknownColumn(m.captured(1));
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return AppError(err::ProviderFailure, QStringLiteral("The database file is locked by another user: %1").arg(message));
    if (primary == SQLITE_NOTADB)
        return AppError(err::NotAValidPassword, QStringLiteral("Not a valid password."));
    // A file cut short or damaged after its first page opens, and fails when a
    // damaged page is read.
    if (primary == SQLITE_CORRUPT)
        return damagedFile(fileOf(db), message);
    // No room on the disk (or no more this process may write): a short write
    // is reported as "full", a failed one as an input/output error.
    const int systemError = db ? sqlite3_system_errno(db) : 0;
    if (primary == SQLITE_FULL
        || (primary == SQLITE_IOERR && (systemError == ENOSPC || systemError == EFBIG || systemError == EDQUOT)))
        return AppError(err::DiskFull, QStringLiteral("The disk is full: '%1' could not be written.").arg(fileOf(db)));
    if (primary == SQLITE_READONLY)
        return AppError(3027, QStringLiteral("Cannot update. Database or object is read-only."));
    if (primary == SQLITE_CONSTRAINT)
        return AppError(3022, QStringLiteral("The changes you requested were not successful: %1").arg(message));
    return AppError(-2147217900, sql.isEmpty() ? message : QStringLiteral("%1 in query: %2").arg(message, sql));
}

void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    if (value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool: sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0); break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: sqlite3_bind_int64(stmt, index, value.toLongLong()); break;
    case QMetaType::Float:
    case QMetaType::Double: sqlite3_bind_double(stmt, index, value.toDouble()); break;
    case QMetaType::QDate: {
        const QByteArray text = value.toDate().toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDateTime: {
        const QByteArray text = value.toDateTime().toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

QVariant columnValue(sqlite3_stmt *stmt, int i, FieldType type)
{
    const int storage = sqlite3_column_type(stmt, i);
    if (storage == SQLITE_NULL)
        return {};
    switch (type) {
    case FieldType::Boolean:
        if (storage == SQLITE_TEXT) {
            const QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)));
            return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (text.toDouble() != 0);
        }
        return sqlite3_column_double(stmt, i) != 0;
    case FieldType::Date:
        if (storage == SQLITE_TEXT) {
            const QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)));
            const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
            return date.isValid() ? QVariant(date) : QVariant(text);
        }
        break;
    default:
        break;
    }
    switch (storage) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(stmt, i);
        if (type == FieldType::Double || type == FieldType::Single)
            return double(v);
        if (v >= INT_MIN && v <= INT_MAX)
            return int(v);
        return v;
    }
    case SQLITE_FLOAT: return sqlite3_column_double(stmt, i);
    case SQLITE_TEXT: return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                               sqlite3_column_bytes(stmt, i));
    default: return QByteArray(reinterpret_cast<const char *>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i));
    }
}

FieldType columnType(sqlite3_stmt *stmt, int i)
{
    if (const char *declared = sqlite3_column_decltype(stmt, i))
        return fieldTypeFromDeclared(QString::fromUtf8(declared));
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: return FieldType::Long;
    case SQLITE_FLOAT: return FieldType::Double;
    default: return FieldType::Text;
    }
}

QString quoteName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// What is wrong with a file whose first page could not be read with the key:
// told apart by what can be seen without the key.
AppError unreadableFile(const QString &path, bool keyed)
{
    QFile file;
    QByteArray header;
    if (OpenRegularFileForReading(file, path))
        header = file.read(16);
    if (keyed && header == QByteArray("SQLite format 3\0", 16))
        return AppError(UnrecognizedFormat,
                        QStringLiteral("'%1' is a plain database without encryption, not a valid catalogue.").arg(path));
    return AppError(err::NotAValidPassword,
                    QStringLiteral("Not a valid password for '%1' (or the file is not a valid catalogue).").arg(path));
}

// The iteration count of the library's key derivation when that is
// PBKDF2-HMAC-SHA1 to a 32-byte key (as SQLCipher 3 derives keys, and 4 in its
// compatibility settings); 0 otherwise.
int librarySha1Iterations()
{
    static const int iterations = [] {
        sqlite3 *db = nullptr;
        int count = 0;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            const auto pragma = [db](const char *sql) {
                QByteArray value;
                sqlite3_stmt *stmt = nullptr;
                if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
                    value = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
                sqlite3_finalize(stmt);
                return value;
            };
            // Versions before 4 know no other algorithm, and no such setting.
            const QByteArray algorithm = pragma("PRAGMA cipher_default_kdf_algorithm");
            if (algorithm.isEmpty() || algorithm == "PBKDF2_HMAC_SHA1")
                count = pragma("PRAGMA cipher_default_kdf_iter").toInt();
        }
        sqlite3_close(db);
        return count;
    }();
    return iterations;
}

// The raw key ("x'...'") of a derived key.
QByteArray rawKey(const QByteArray &key)
{
    return "x'" + key.toHex() + "'";
}

// The salt in an existing file's first 16 bytes; empty when it has none to read.
QByteArray saltOf(const QString &path)
{
    QFile file;
    const QByteArray salt = OpenRegularFileForReading(file, path) ? file.read(16) : QByteArray();
    return salt.size() == 16 ? salt : QByteArray();
}

std::atomic<int> keyDerivations{0};

// The key of an existing file: its password derived as the library derives it,
// with the file's salt and the library's iteration count. Derived here it
// costs about half of what the library's own derivation costs. Empty when the
// library derives keys in another way (no count) or the file has no salt.
QByteArray derivedKeyOf(const QByteArray &salt, const QByteArray &password, int iterations)
{
    if (iterations <= 0 || salt.isEmpty())
        return {};
    ++keyDerivations;
    return Pbkdf2HmacSha1(password, salt, iterations, 32);
}

// One open database file.
class LocalFile
{
public:
    LocalFile(const QString &path, const QString &password, int flags)
    {
        const bool existing = !(flags & SQLITE_OPEN_CREATE);
        if (existing)
            requireWholePages(path);
        const QByteArray file = path.toUtf8();
        const QByteArray key = password.toUtf8();
        int rc = SQLITE_NOTADB;
        // An existing file first with the key this user derived before, else
        // with the key derived here, then, should that not read it, with the
        // password as the library derives it.
        if (!(flags & SQLITE_OPEN_CREATE) && !key.isEmpty())
            rc = openWithDerivedKey(path, file, flags, key);
        if (rc != SQLITE_OK)
            rc = openWithKey(path, file, flags, key);
        if (rc != SQLITE_OK) {
            AppError error = (rc & 0xff) == SQLITE_NOTADB ? unreadableFile(path, !key.isEmpty()) : engineError(m_db, rc);
            close();
            throw error;
        }
        if (existing)
            requireUndamaged(path);
    }

    ~LocalFile()
    {
        for (sqlite3_stmt *stmt : std::as_const(m_statements))
            sqlite3_finalize(stmt);
        sqlite3_close(m_db);
    }

    sqlite3 *handle() const { return m_db; }

private:
    // A database file is made of whole pages of at least 512 bytes. Anything
    // else is no database (the engine would open a short file as a new, empty one).
    static void requireWholePages(const QString &path)
    {
        const qint64 size = QFileInfo(path).size();
        if (size == 0)
            throw AppError(UnrecognizedFormat, QStringLiteral("'%1' is empty (0 bytes), not a valid catalogue.").arg(path));
        if (size < 512 || size % 512 != 0)
            throw AppError(UnrecognizedFormat, QStringLiteral("'%1' is not a database file or is damaged (%2): not a valid catalogue.")
                                                   .arg(path, size == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(size)));
    }

    // Reads every page of the file once, when it is opened: a damaged page is
    // found before anything is written to the file, not by whichever later
    // query happens to read it. (A catalogue is small: this costs milliseconds,
    // once per file and process.)
    void requireUndamaged(const QString &path)
    {
        sqlite3_stmt *stmt = nullptr;
        int rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
        QString finding;
        if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
            finding = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        // "*** in database main ***\nPage 17: ..." as one line.
        finding.remove(QStringLiteral("*** in database main ***"));
        finding = finding.trimmed().replace(QLatin1Char('\n'), QStringLiteral("; "));
        if (rc == SQLITE_ROW && finding == QLatin1String("ok"))
            return;
        const int primary = rc & 0xff;
        AppError error = rc == SQLITE_ROW ? damagedFile(path, finding)
                         : primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM
                             ? engineError(m_db, rc)
                             : damagedFile(path, QString::fromUtf8(sqlite3_errmsg(m_db)));
        close();
        throw error;
    }

    // Opens an existing file with its derived key: the one in this user's key
    // cache, else one derived now and then kept there once it opened the file.
    int openWithDerivedKey(const QString &path, const QByteArray &file, int flags, const QByteArray &password)
    {
        const QByteArray salt = saltOf(path);
        const int iterations = librarySha1Iterations();
        if (salt.isEmpty() || iterations <= 0)
            return SQLITE_NOTADB;
        int rc = SQLITE_NOTADB;
        QByteArray key = CachedKey(password, salt, iterations);
        if (!key.isEmpty()) {
            rc = tryRawKey(path, file, flags, key);
            key.fill('\0');
            if (rc == SQLITE_OK)
                return rc;
        }
        key = derivedKeyOf(salt, password, iterations);
        if (!key.isEmpty()) {
            rc = tryRawKey(path, file, flags, key);
            if (rc == SQLITE_OK)
                RememberKey(password, salt, iterations, key);
            key.fill('\0');
        }
        return rc;
    }

    int tryRawKey(const QString &path, const QByteArray &file, int flags, const QByteArray &key)
    {
        QByteArray raw = rawKey(key);
        const int rc = openWithKey(path, file, flags, raw);
        raw.fill('\0');
        if (rc != SQLITE_OK)
            close();
        return rc;
    }

    // Opens the file and reads its schema with the key (none when empty); the
    // status of that reading, which proves the key.
    int openWithKey(const QString &path, const QByteArray &file, int flags, const QByteArray &key)
    {
        int rc = sqlite3_open_v2(file.constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            close();
            throw AppError(err::ProviderFailure, QStringLiteral("Could not find or open file '%1'.").arg(path));
        }
        sqlite3_busy_timeout(m_db, 2000);
        if (!key.isEmpty())
            sqlite3_key(m_db, key.constData(), int(key.size()));
        char *message = nullptr;
        rc = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &message);
        sqlite3_free(message);
        return rc;
    }

    void close()
    {
        sqlite3_close(m_db);
        m_db = nullptr;
    }

public:

    // A prepared statement from the cache, reset and bound.
    sqlite3_stmt *prepare(const QString &sql, const QVariantList &parameters)
    {
        sqlite3_stmt *stmt = m_statements.value(sql);
        if (stmt) {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        } else {
            const QByteArray text = sql.toUtf8();
            const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr);
            if (rc != SQLITE_OK) {
                sqlite3_finalize(stmt);
                throw engineError(m_db, rc, sql);
            }
            if (!stmt)  // nothing but blanks or comments
                throw AppError(-2147217908, QStringLiteral("Command text was not set for the command object."));
            if (m_statements.size() >= 128) {
                for (sqlite3_stmt *old : std::as_const(m_statements))
                    sqlite3_finalize(old);
                m_statements.clear();
            }
            m_statements.insert(sql, stmt);
        }
        for (int i = 0; i < parameters.size(); ++i)
            bindValue(stmt, i + 1, parameters[i]);
        return stmt;
    }

    void finish(sqlite3_stmt *stmt)
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }

private:
    sqlite3 *m_db = nullptr;
    QHash<QString, sqlite3_stmt *> m_statements;
};

// Shared physical connections, keyed by file identity and password.
struct SharedFiles
{
    QMutex mutex;
    std::map<QString, std::shared_ptr<LocalFile>> files;
};

SharedFiles &shared()
{
    static SharedFiles files;
    return files;
}

QString fileIdentity(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return QStringLiteral("%1:%2:%3").arg(info.st_dev).arg(info.st_ino).arg(QFileInfo(path).canonicalFilePath());
}

class LocalBackend : public Backend
{
public:
    LocalBackend(std::shared_ptr<LocalFile> file, bool readOnly) : m_file(std::move(file)), m_readOnly(readOnly) {}

    SqlDialect dialect() const override { return SqlDialect::Local; }

    ResultData query(const QString &sql, const QVariantList &parameters, const QString &updatableTable) override
    {
        ResultData result;
        QString text = sql;
        if (!updatableTable.isEmpty() && !m_readOnly) {
            // "SELECT * FROM T ..." -> "SELECT rowid, * FROM T ..." to find each row again.
            static const QRegularExpression star(QStringLiteral("^\\s*SELECT\\s+\\*"), QRegularExpression::CaseInsensitiveOption);
            text.replace(star, QStringLiteral("SELECT rowid AS \"__row_id\", *"));
            result.table = updatableTable;
        }
        sqlite3_stmt *stmt = m_file->prepare(text, parameters);
        const int columns = sqlite3_column_count(stmt);
        const int first = result.table.isEmpty() ? 0 : 1;
        bool typed = false;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (!typed) {
                for (int i = first; i < columns; ++i)
                    result.columns.push_back({QString::fromUtf8(sqlite3_column_name(stmt, i)), columnType(stmt, i)});
                typed = true;
            }
            QVector<QVariant> row;
            row.reserve(columns - first);
            for (int i = first; i < columns; ++i)
                row.push_back(columnValue(stmt, i, result.columns[i - first].type));
            if (first)
                result.rowIds.push_back(sqlite3_column_int64(stmt, 0));
            result.rows.push_back(std::move(row));
        }
        if (!typed)
            for (int i = first; i < columns; ++i)
                result.columns.push_back({QString::fromUtf8(sqlite3_column_name(stmt, i)), columnType(stmt, i)});
        m_file->finish(stmt);
        if (rc != SQLITE_DONE)
            throw engineError(m_file->handle(), rc, sql);
        return result;
    }

    long execute(const QString &sql, const QVariantList &parameters) override
    {
        if (parameters.isEmpty() && sql.count(QLatin1Char(';')) > 1) {
            // A script of several statements (schema files).
            char *message = nullptr;
            const int rc = sqlite3_exec(m_file->handle(), sql.toUtf8().constData(), nullptr, nullptr, &message);
            sqlite3_free(message);
            if (rc != SQLITE_OK)
                throw engineError(m_file->handle(), rc, sql);
            return sqlite3_changes(m_file->handle());
        }
        sqlite3_stmt *stmt = m_file->prepare(sql, parameters);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        m_file->finish(stmt);
        if (rc != SQLITE_DONE)
            throw engineError(m_file->handle(), rc, sql);
        return sqlite3_changes(m_file->handle());
    }

    void updateRow(const QString &table, qint64 rowId, const QVector<QString> &columns, const QVector<QVariant> &values) override
    {
        QStringList assignments;
        for (const QString &column : columns)
            assignments << quoteName(column) + QStringLiteral(" = ?");
        QVariantList parameters(values.begin(), values.end());
        parameters << rowId;
        execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoteName(table), assignments.join(QStringLiteral(", "))),
                parameters);
    }

    QStringList tableNames() override
    {
        QStringList names;
        const ResultData r = query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid"),
                                   {}, {});
        for (const auto &row : r.rows)
            names << row[0].toString();
        return names;
    }

    QVector<Column> tableColumns(const QString &table) override
    {
        QVector<Column> columns;
        const ResultData r = query(QStringLiteral("PRAGMA table_info(%1)").arg(quoteName(table)), {}, {});
        for (const auto &row : r.rows)
            columns.push_back({row[1].toString(), fieldTypeFromDeclared(row[2].toString())});
        if (columns.isEmpty())
            throw tableNotFound(table);
        return columns;
    }

    QString version() const override { return sqlCipherVersion(); }

    // What tells the data apart, cheaply: this connection's own count of
    // changes, and the file's identity, size and time of last change (any
    // commit, by any process, writes the file and so sets that time). The clock
    // behind that time moves in coarse steps: while the time is that close to
    // now a second commit could leave it as it is, so then the engine's own
    // data version (which costs a read of the file) is asked as well.
    std::optional<QString> changeStamp() override
    {
        sqlite3 *db = m_file->handle();
        const char *path = sqlite3_db_filename(db, "main");
        struct stat file {};
        timespec now {};
        if (!path || !*path || ::stat(path, &file) != 0 || clock_gettime(CLOCK_REALTIME, &now) != 0)
            return std::nullopt;
        QString stamp = QStringLiteral("%1/%2/%3/%4.%5")
                            .arg(sqlite3_total_changes(db))
                            .arg(qulonglong(file.st_ino))
                            .arg(qlonglong(file.st_size))
                            .arg(qlonglong(file.st_mtim.tv_sec))
                            .arg(qlonglong(file.st_mtim.tv_nsec));
        const qint64 ageMs = (qint64(now.tv_sec) - file.st_mtim.tv_sec) * 1000 + (qint64(now.tv_nsec) - file.st_mtim.tv_nsec) / 1000000;
        // A change older than a few of the clock's steps cannot hide behind it
        // (a time ahead of the clock is taken as recent).
        if (ageMs >= 200)
            return stamp;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            return std::nullopt;
        }
        const bool read = sqlite3_step(statement) == SQLITE_ROW;
        const qint64 version = read ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        if (!read)
            return std::nullopt;
        return stamp + QLatin1Char('/') + QString::number(version);
    }

private:
    std::shared_ptr<LocalFile> m_file;
    bool m_readOnly;
};

}  // namespace

std::shared_ptr<Backend> openLocalDatabase(const QString &path, const QString &password, bool readOnly)
{
    // Only a regular file is opened: a folder fails, and a named pipe or device
    // would be read from for ever.
    if (!QFileInfo::exists(path)) {
        const QString link = IsSymbolicLink(path)
                                 ? QStringLiteral(" (a link to '%1', which does not exist)").arg(QFile::symLinkTarget(path))
                                 : QString();
        throw AppError(err::ProviderFailure, QStringLiteral("Could not find file '%1'%2.").arg(path, link));
    }
    if (const QString kind = NotARegularFile(path); !kind.isEmpty())
        throw AppError(err::PathFileAccess, QStringLiteral("'%1' %2, not a database file.").arg(path, kind));
    const QString identity = fileIdentity(path);
    if (identity.isEmpty() || !QFileInfo(path).isFile())
        throw AppError(err::ProviderFailure, QStringLiteral("Could not find file '%1'.").arg(path));
    const QString key = identity + QLatin1Char('\n') + password;
    SharedFiles &files = shared();
    QMutexLocker lock(&files.mutex);
    auto found = files.files.find(key);
    if (found == files.files.end()) {
        auto file = std::make_shared<LocalFile>(path, password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX);
        found = files.files.emplace(key, std::move(file)).first;
    }
    return std::make_shared<LocalBackend>(found->second, readOnly);
}

void createLocalDatabase(const QString &path, const QString &password)
{
    // An empty regular file may be there already (made by the caller with the
    // permissions it wants); anything else is a database that exists.
    const QFileInfo existing(path);
    if ((existing.exists() || existing.isSymLink()) && !(existing.isFile() && !existing.isSymLink() && existing.size() == 0))
        throw AppError(3204, QStringLiteral("Database '%1' already exists.").arg(path));
    LocalFile file(path, password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // An empty file is only written once it holds something; make it a real database now.
    char *message = nullptr;
    const int rc = sqlite3_exec(file.handle(), "PRAGMA user_version = 1", nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        throw engineError(file.handle(), rc);
}

void rekeyLocalDatabase(const QString &path, const QString &password, const QString &newPassword)
{
    releaseLocalDatabases();
    LocalFile file(path, password, SQLITE_OPEN_READWRITE);
    const QByteArray key = newPassword.toUtf8();
    const int rc = sqlite3_rekey(file.handle(), key.constData(), int(key.size()));
    if (rc != SQLITE_OK)
        throw engineError(file.handle(), rc);
}

void startOpeningLocalDatabase(const QString &path, const QString &password)
{
    // The shared files are made before the worker's future, so that at the end
    // of the program the future (waiting for the worker) goes first.
    shared();
    static std::future<void> worker;
    if (worker.valid())
        worker.wait();
    worker = std::async(std::launch::async, [path, password] {
        try {
            openLocalDatabase(path, password, false);
        } catch (const std::exception &) {
            // Met again, and reported, by the open that needs the file.
        }
    });
}

int localKeyIterations()
{
    return librarySha1Iterations();
}

int localKeyDerivations()
{
    return keyDerivations;
}

void releaseLocalDatabases()
{
    SharedFiles &files = shared();
    QMutexLocker lock(&files.mutex);
    files.files.clear();
}

}  // namespace kv
