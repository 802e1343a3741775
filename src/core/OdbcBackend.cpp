// Network databases through the ODBC driver manager (SQL Server, Oracle, MySQL
// and MariaDB drivers), by way of Qt's ODBC driver.

#include "core/DataBackend.h"

#include "platform/Clock.h"
#include "platform/SystemInfo.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kv {
namespace {

// Opens one named Qt connection per backend object and serves queries, writes and table
// descriptions over it. Statements from query and execute both pass through run, which binds the
// values and turns a driver failure into an AppError by way of odbcError. A flag set from the
// connection string at opening splits the work: MariaDB and MySQL are described through
// information_schema, other servers through the driver's own catalogue calls. execute also counts
// writes, and changeStamp compares that count to decide whether its remembered version may still
// be used.
FieldType typeOf(const QSqlField &field)
{
    switch (field.metaType().id()) {
    case QMetaType::Bool: return FieldType::Boolean;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar: return FieldType::Integer;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return FieldType::Long;
    case QMetaType::Float: return FieldType::Single;
    case QMetaType::Double: return FieldType::Double;
    case QMetaType::QDate:
    case QMetaType::QDateTime: return FieldType::Date;
    default: return FieldType::Text;
    }
}

// Table and column errors are recognised by the wording of the message, before the error's type is
// looked at. "Table 'shop.parts' doesn't exist" yields "parts", since the pattern drops the
// schema, while "Invalid object name 'dbo.parts'" keeps "dbo.parts". The third table wording
// carries no name, so tableNotFound then gets an empty one. Other errors carry the statement text
// when the caller passed it.
AppError odbcError(const QSqlError &error, const QString &sql = {})
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    static const QRegularExpression noTable(QStringLiteral("Table '(?:[^'.]*\\.)?([^']+)' doesn't exist|Invalid object name '([^']+)'|table or view does not exist"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression noColumn(QStringLiteral("Unknown column '([^']+)'|Invalid column name '([^']+)'"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (auto m = noTable.match(text); m.hasMatch())
        return tableNotFound(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
    if (auto m = noColumn.match(text); m.hasMatch())
        return unknownColumn(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
    if (error.type() == QSqlError::ConnectionError)
        return AppError(err::ProviderFailure, text);
    return AppError(-2147217900, sql.isEmpty() ? text : QStringLiteral("%1 in query: %2").arg(text, sql));
}

// A text as a MariaDB string literal. (A bound parameter does not match the
// names in information_schema through the driver.)
QString textLiteral(const QString &text)
{
    // Works on a copy, as replace changes its string in place. Backslashes and single quotes are
    // both doubled, so O'Neil\x becomes 'O''Neil\\x'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("''"))
           + QLatin1Char('\'');
}

class OdbcBackend : public Backend
{
public:
    OdbcBackend(const QString &connect, int timeoutSeconds)
    {
        static QAtomicInt counter;
        // Qt registers connections by name, and adding a name already in use replaces the earlier
        // connection; the counter gives each backend its own.
        m_name = QStringLiteral("kelvane-odbc-%1").arg(counter.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
        // The MariaDB driver refuses a connection string that ends with ";".
        QString trimmed = connect.trimmed();
        while (trimmed.endsWith(QLatin1Char(';')))
            trimmed.chop(1);
        db.setDatabaseName(trimmed);
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(timeoutSeconds));
        // A constructor that throws gets no destructor call, so the registration is undone here.
        // The error is copied first, and db is emptied before removeDatabase because no handle may
        // still refer to the connection being removed.
        if (!db.open()) {
            const QSqlError error = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw AppError(err::ProviderFailure, error.databaseText().isEmpty() ? error.text() : error.databaseText());
        }
        const QString driver = connectionValue(connect, QStringLiteral("DRIVER"));
        m_mariaDb = driver.contains(QLatin1String("MySQL"), Qt::CaseInsensitive)
                    || driver.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive);
        if (m_mariaDb) {
            // Double quotes name columns and || joins text, as in the program's SQL.
            QSqlQuery mode(db);
            // CONCAT adds to the modes the server already has instead of replacing them, and
            // SESSION limits the change to this connection.
            mode.exec(QStringLiteral("SET SESSION sql_mode = CONCAT(@@sql_mode, ',ANSI_QUOTES,PIPES_AS_CONCAT')"));
        }
    }

    ~OdbcBackend() override
    {
        {
            // The inner block ends this handle's life before removeDatabase runs, since Qt warns
            // about a connection still in use. The false argument fetches the connection without
            // trying to open it again.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    SqlDialect dialect() const override { return m_mariaDb ? SqlDialect::MariaDb : SqlDialect::Odbc; }

    ResultData query(const QString &sql, const QVariantList &parameters, const QString &) override
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        // Must be set before the statement runs. Rows are read once, front to back, so the driver
        // need not support scrolling.
        q.setForwardOnly(true);
        run(q, sql, parameters);
        ResultData result;
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i)
            result.columns.push_back({record.fieldName(i), typeOf(record.field(i))});
        while (q.next()) {
            QVector<QVariant> row;
            row.reserve(record.count());
            for (int i = 0; i < record.count(); ++i) {
                const QVariant v = q.value(i);
                // A database null arrives as a typed null value; it is handed on as an empty
                // QVariant, whatever the column's type.
                row.push_back(v.isNull() ? QVariant() : v);
            }
            result.rows.push_back(std::move(row));
        }
        return result;
    }

    long execute(const QString &sql, const QVariantList &parameters) override
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        // Counted before the statement runs, so even one that fails makes the next changeStamp ask
        // the server again.
        ++m_writes;
        run(q, sql, parameters);
        return q.numRowsAffected();
    }

    // The server's catalogue version, asked again after a change made here and
    // otherwise at most once a second: another user's change shows within a
    // second, and a calculation does not wait for the server. None on a
    // database without the version table, or when the server does not answer.
    std::optional<QString> changeStamp() override
    {
        try {
            // Looked up once and then remembered for the life of the connection. If the lookup
            // throws, the value stays empty and the next call tries again.
            if (!m_hasVersionTable)
                m_hasVersionTable = tableNames().contains(QLatin1String(ServerVersionTable), Qt::CaseInsensitive);
            if (!*m_hasVersionTable)
                return std::nullopt;
            const qint64 now = SteadyMs();
            // An age of -1 means there is no remembered answer. With an answer from 5000, a call
            // at 5400 has age 400 and reuses it, while one at 6000 has age 1000 and asks again.
            const qint64 age = m_versionAsked ? now - *m_versionAsked : -1;
            if (age < 0 || age >= VersionAgeMs || m_writes != m_writesAsked) {
                m_writesAsked = m_writes;
                const ResultData rows = query(QStringLiteral("SELECT Version FROM %1").arg(QLatin1String(ServerVersionTable)), {}, {});
                if (rows.rows.size() != 1 || rows.rows[0].isEmpty() || rows.rows[0][0].isNull())
                    return std::nullopt;
                m_version = rows.rows[0][0].toString();
                m_versionAsked = now;
            }
        } catch (const AppError &) {
            // Forgetting the time makes the next call ask the server rather than return the
            // version remembered from before the failure.
            m_versionAsked.reset();
            return std::nullopt;
        }
        return m_version;
    }

    // Editing by row is refused whatever the arguments; changes go in as SQL through execute.
    void updateRow(const QString &, qint64, const QVector<QString> &, const QVector<QVariant> &) override
    {
        throw AppError(3027, QStringLiteral("Cannot update. Database or object is read-only."));
    }

    QStringList tableNames() override
    {
        if (!m_mariaDb)
            return QSqlDatabase::database(m_name, false).tables();
        // The server's own description: the driver's catalogue calls change the
        // case of names on some servers.
        QStringList names;
        const ResultData rows = query(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES "
                                                     "WHERE TABLE_SCHEMA = DATABASE() ORDER BY TABLE_NAME"),
                                      {}, {});
        for (const auto &row : rows.rows)
            names << row[0].toString();
        return names;
    }

    QVector<Column> tableColumns(const QString &table) override
    {
        if (m_mariaDb) {
            // The seed's type of a column is kept as its comment (ServerCatalogue).
            const ResultData rows = query(QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, COLUMN_COMMENT "
                                                         "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                                         "AND LOWER(TABLE_NAME) = LOWER(%1) ORDER BY ORDINAL_POSITION")
                                              .arg(textLiteral(table)),
                                          {}, {});
            // information_schema answers an unknown table with no rows, not with an error, so an
            // empty result is reported as a missing table.
            if (rows.rows.empty())
                throw tableNotFound(table);
            static const QStringList seedTypes = {QStringLiteral("TEXT"), QStringLiteral("INTEGER"), QStringLiteral("LONG"),
                                                  QStringLiteral("BOOLEAN"), QStringLiteral("SINGLE"), QStringLiteral("DOUBLE"),
                                                  QStringLiteral("DATE")};
            QVector<Column> columns;
            for (const auto &row : rows.rows) {
                // The comment decides first, in any letter case. Without a known one, the full
                // column type is checked for tinyint(1), which DATA_TYPE would show only as
                // tinyint; the plain data type decides last.
                const QString comment = row[3].toString().toUpper();
                FieldType type;
                if (seedTypes.contains(comment))
                    type = fieldTypeFromDeclared(comment);
                else if (row[2].toString().compare(QLatin1String("tinyint(1)"), Qt::CaseInsensitive) == 0)
                    type = FieldType::Boolean;
                else
                    type = fieldTypeFromDeclared(row[1].toString());
                columns.push_back({row[0].toString(), type});
            }
            return columns;
        }
        const QSqlRecord record = QSqlDatabase::database(m_name, false).record(table);
        if (record.isEmpty())
            throw tableNotFound(table);
        QVector<Column> columns;
        for (int i = 0; i < record.count(); ++i)
            columns.push_back({record.fieldName(i), typeOf(record.field(i))});
        return columns;
    }

    QString version() const override { return odbcManagerVersion(); }

private:
    static constexpr qint64 VersionAgeMs = 1000;
    // Empty until the first lookup, then whether the version table was found.
    std::optional<bool> m_hasVersionTable;
    // Meaningful only while m_versionAsked holds a time.
    QString m_version;
    std::optional<qint64> m_versionAsked;  // when, in SteadyMs
    quint64 m_writes = 0;
    // The value of m_writes when the version was last asked for; a difference means a write has
    // happened since.
    quint64 m_writesAsked = 0;

    void run(QSqlQuery &q, const QString &sql, const QVariantList &parameters) const
    {
        bool ok;
        // Text without parameters is executed directly, with no prepare step. Otherwise values are
        // bound by position, so their order must match the placeholders in the SQL.
        if (parameters.isEmpty()) {
            ok = q.exec(sql);
        } else {
            q.prepare(sql);
            for (const QVariant &p : parameters) {
                // The MariaDB driver stores a wide-character text with its
                // terminating zero; the same text in UTF-8 bytes arrives as it is.
                if (m_mariaDb && p.typeId() == QMetaType::QString)
                    q.addBindValue(p.toString().toUtf8());
                else
                    q.addBindValue(p);
            }
            ok = q.exec();
        }
        if (!ok)
            throw odbcError(q.lastError(), sql);
    }

    // Methods fetch the connection by this name when they need it instead of keeping a
    // QSqlDatabase member, which would still be alive when the destructor removes the connection.
    QString m_name;
    bool m_mariaDb = false;
};

}  // namespace

// A connection that cannot be opened throws AppError from the constructor, so the caller never
// receives a null pointer.
std::shared_ptr<Backend> openOdbcDatabase(const QString &odbcConnect, int timeoutSeconds)
{
    return std::make_shared<OdbcBackend>(odbcConnect, timeoutSeconds);
}

}  // namespace kv
