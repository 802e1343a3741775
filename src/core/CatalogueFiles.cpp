#include "core/CatalogueFiles.h"

#include <QCryptographicHash>
#include <QDate>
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

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>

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

// A new file beside `target`, built completely before it takes the target's
// place with one rename: whoever looks at the target sees the old file or the
// new one, never half of one. Removed again (with its journal) unless placed.
class SiblingFile
{
public:
    explicit SiblingFile(const QString &target) : m_target(target)
    {
        const QFileInfo info(target);
        do {
            m_path = info.dir().filePath(QStringLiteral(".%1.%2.tmp")
                                             .arg(info.fileName())
                                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        } while (QFileInfo::exists(m_path));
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

    // Renames the file onto the target; with `replace` false only while there is
    // no target yet.
    void place(bool replace)
    {
        if (!replace && QFileInfo::exists(m_target))
            throw AppError(DatabaseExists, QStringLiteral("Database '%1' already exists.").arg(m_target));
        // rename() replaces the target in one step; QFile::rename() never replaces.
        const bool renamed = replace ? std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(m_target).constData()) == 0
                                     : QFile::rename(m_path, m_target);
        if (!renamed)
            throw AppError(PathFileAccessError, QStringLiteral("Path/File access error: '%1' could not be written.").arg(m_target));
        m_placed = true;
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

// Writes a file readable and writable by its owner only, from its creation on.
void writePrivateFile(const QString &path, const QString &text)
{
    SiblingFile written(path);
    QFile file(written.path());
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(bytes) != bytes.size() || !file.flush())
        throw AppError(PathFileAccessError, QStringLiteral("Path/File access error: %1").arg(path));
    file.close();
    written.place(true);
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
    const bool copied = QFile::copy(path, copy) && QFile::setPermissions(copy, QFile::permissions(path));
    db.commit();
    if (!copied)
        throw AppError(PathFileAccessError, QStringLiteral("Path/File access error: '%1' could not be copied to '%2'.").arg(path, copy));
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
long copyRows(Connection &from, Connection &to, const QString &table, const QSet<QString> &skipKeys)
{
    const QVector<Column> toColumns = to.tableColumns(table);
    QStringList names;
    for (const Column &column : from.tableColumns(table))
        for (const Column &target : toColumns)
            if (target.name.compare(column.name, Qt::CaseInsensitive) == 0)
                names << quoteName(target.name);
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
    if (!QFile::copy(original, copied.path())
        || !QFile::setPermissions(copied.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw AppError(PathFileAccessError, QStringLiteral("Path/File access error: '%1' could not be copied to '%2'.").arg(original, copy));
    copied.place(false);
}

CatalogueRefresh RefreshCatalogueFile(const QString &shipped, const QString &copy, const QString &password)
{
    CatalogueRefresh result;
    SiblingFile refreshed(copy);
    ReleaseConnections release;
    if (!QFile::copy(shipped, refreshed.path())
        || !QFile::setPermissions(refreshed.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw AppError(PathFileAccessError, QStringLiteral("Path/File access error: '%1' could not be copied to '%2'.").arg(shipped, refreshed.path()));
    {
        auto old = openFile(copy, password);
        auto fresh = openFile(refreshed.path(), password);
        const QStringList oldTables = old->tableNames();
        fresh->beginTransaction();
        for (const QString &table : fresh->tableNames()) {
            const bool settings = table.compare(QLatin1String("INIFile"), Qt::CaseInsensitive) == 0;
            if (!settings)
                result.shippedRows += fresh->queryNative(QStringLiteral("SELECT count(*) FROM %1").arg(quoteName(table))).field(0).toLongLong();
            if (!oldTables.contains(table))
                continue;
            if (settings) {
                fresh->executeNative(QStringLiteral("DELETE FROM %1").arg(quoteName(table)));
                result.settingsRows += copyRows(*old, *fresh, table, {});
            } else {
                result.userRows += copyRows(*old, *fresh, table, rowKeys(*fresh, table));
            }
        }
        fresh->commit();
    }
    Connection::releaseSharedConnections();
    refreshed.place(true);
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
    if (QFileInfo::exists(databaseFile))
        throw AppError(DatabaseExists, QStringLiteral("Database '%1' already exists.").arg(databaseFile));
    requireFolder(QFileInfo(databaseFile).absolutePath());
    requireFolder(dataFolder);
    const QString schema = readFile(QDir(dataFolder).filePath(QStringLiteral("schema.sql")));
    SiblingFile created(databaseFile);
    ReleaseConnections release;
    Connection::createDatabase(created.path(), password);
    {
        auto db = openFile(created.path(), password);
        db->beginTransaction();
        db->executeNative(schema);
        LoadCatalogue(*db, dataFolder);
        setStamp(*db, SeedStamp(dataFolder));
        db->commit();
    }
    Connection::releaseSharedConnections();
    created.place(false);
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
    SiblingFile loaded(databaseFile);
    ReleaseConnections release;
    {
        auto db = openFile(databaseFile, password);
        requireReplaceable(databaseFile);
        copyDatabaseFile(*db, databaseFile, loaded.path());
    }
    long rows = 0;
    {
        auto db = openFile(loaded.path(), password);
        db->beginTransaction();
        rows = LoadCatalogue(*db, dataFolder);
        setStamp(*db, SeedStamp(dataFolder));
        db->commit();
    }
    Connection::releaseSharedConnections();
    loaded.place(true);
    return rows;
}

void RekeyCatalogueFile(const QString &databaseFile, const QString &password, const QString &newPassword)
{
    SiblingFile rekeyed(databaseFile);
    ReleaseConnections release;
    {
        auto db = openFile(databaseFile, password);  // proves the current password
        requireReplaceable(databaseFile);
        copyDatabaseFile(*db, databaseFile, rekeyed.path());
    }
    try {
        Connection::rekeyDatabase(rekeyed.path(), password, newPassword);
    } catch (const AppError &e) {
        throw AppError(e.number(), QStringLiteral("The password of '%1' could not be changed (%2); nothing was changed.")
                                       .arg(databaseFile, e.description()));
    }
    Connection::releaseSharedConnections();
    // The engine does not report every failed re-key: the copy must open with the new password.
    try {
        openFile(rekeyed.path(), newPassword)->queryNative(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const AppError &e) {
        throw AppError(e.number(), QStringLiteral("The password of '%1' could not be changed; nothing was changed.").arg(databaseFile));
    }
    Connection::releaseSharedConnections();
    rekeyed.place(true);
}

bool DumpCatalogue(Connection &db, const QString &dataFolder)
{
    bool secrets = false;
    if (!QDir().mkpath(dataFolder))
        throw AppError(PathFileAccessError, QStringLiteral("Path/File access error: %1").arg(dataFolder));
    const QDir folder(dataFolder);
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
    return secrets;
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
