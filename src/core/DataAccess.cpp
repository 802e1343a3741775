/*
 * Runs the program's Access-style SQL on a local database file or an ODBC database and returns the
 * rows as in-memory recordsets with a cursor and editable fields. Connection::open picks the
 * engine from the connection string. Ordinary statements then pass through engineSql, which
 * translates and caches their text, inside withReconnect, which can reopen a lost server
 * connection and repeat them; the native and transaction calls bypass both. A recordset shares
 * ownership of the engine it was read from, so that update can write edited fields back. The
 * connection string helpers at the end do the parsing and quoting that open depends on.
 */
#include "core/DataAccess.h"

#include "core/AccessSql.h"
#include "core/ConnectionLost.h"
#include "core/DataBackend.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

namespace kv {

// ---- Recordset -------------------------------------------------------------

struct Recordset::Data
{
    ResultData result;
    // This share keeps the engine alive after Connection::close, and after a reconnect the
    // recordset still refers to the engine its rows came from, not to the new one.
    std::shared_ptr<Backend> backend;  // kept for updates
    // Starting at 0 puts a new recordset on its first row without a moveFirst. With three rows, 0
    // to 2 are rows and 3 is past the end; with no rows, 0 is already past the end.
    qsizetype current = 0;             // -1 before the first row, size() after the last
    bool open = true;
    bool editing = false;
    // Parallel to editedValues: the same index in both lists belongs to one pending change. Names
    // are held as the result spells them.
    QVector<QString> editedColumns;
    QVector<QVariant> editedValues;
};

Recordset::Recordset() = default;

Recordset::Data &Recordset::data() const
{
    // A default-constructed recordset has no data at all, and a closed one still has it but is
    // marked; both fail here with the same error, so methods that go through data() need no check
    // of their own.
    if (!d || !d->open)
        throw objectInvalid();
    return *d;
}

bool Recordset::isOpen() const { return d && d->open; }

void Recordset::close()
{
    // Only the mark changes. The rows and the share of the engine stay until the data itself is
    // destroyed. Closing twice, or closing a recordset that was never filled, does nothing.
    if (d)
        d->open = false;
}

bool Recordset::eof() const
{
    const Data &r = data();
    return r.current >= qsizetype(r.result.rows.size());
}

bool Recordset::bof() const
{
    const Data &r = data();
    // An empty result is at bof and eof at once, which is how a caller can tell it from a cursor
    // that has merely run off one end.
    return r.current < 0 || r.result.rows.empty();
}

void Recordset::moveFirst()
{
    Data &r = data();
    if (r.result.rows.empty())
        throw noCurrentRow();
    r.current = 0;
}

void Recordset::moveNext()
{
    Data &r = data();
    // Stepping off the last row is allowed and makes eof true; only a further step fails. With
    // three rows the move from 2 to 3 succeeds and the next one throws.
    if (r.current >= qsizetype(r.result.rows.size()))
        throw noCurrentRow();
    ++r.current;
}

void Recordset::moveLast()
{
    Data &r = data();
    if (r.result.rows.empty())
        throw noCurrentRow();
    r.current = qsizetype(r.result.rows.size()) - 1;
}

long Recordset::recordCount() const { return long(data().result.rows.size()); }

int Recordset::fieldCount() const { return int(data().result.columns.size()); }

QString Recordset::fieldName(int position) const
{
    const Data &r = data();
    if (position < 0 || position >= r.result.columns.size())
        throw itemNotFound(QString::number(position));
    return r.result.columns[position].name;
}

FieldType Recordset::fieldType(int position) const
{
    const Data &r = data();
    if (position < 0 || position >= r.result.columns.size())
        throw itemNotFound(QString::number(position));
    return r.result.columns[position].type;
}

int Recordset::position(const QString &name) const
{
    const Data &r = data();
    // Names are compared without regard to case, and where a result has two columns of the same
    // name the first one is found.
    for (int i = 0; i < r.result.columns.size(); ++i)
        if (r.result.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Recordset::hasField(const QString &name) const { return position(name) >= 0; }

QVariant Recordset::field(const QString &name) const
{
    const int pos = position(name);
    if (pos < 0)
        throw itemNotFound(name);
    return field(pos);
}

QVariant Recordset::field(int position) const
{
    const Data &r = data();
    if (position < 0 || position >= r.result.columns.size())
        throw itemNotFound(QString::number(position));
    if (r.current < 0 || r.current >= qsizetype(r.result.rows.size()))
        throw noCurrentRow();
    // While a row is being edited, its pending values are read back in place of the stored ones,
    // so a caller sees what it has set before update is called.
    if (r.editing) {
        const int edited = r.editedColumns.indexOf(r.result.columns[position].name);
        if (edited >= 0)
            return r.editedValues[edited];
    }
    return r.result.rows[r.current][position];
}

void Recordset::edit()
{
    Data &r = data();
    // The table name is present only for results that openRecordset asked to be updatable; query
    // and queryNative give the engine no table name, so their rows end here.
    if (r.result.table.isEmpty())
        throw AppError(3027, QStringLiteral("Cannot update. Database or object is read-only."));
    if (r.current < 0 || r.current >= qsizetype(r.result.rows.size()))
        throw noCurrentRow();
    r.editing = true;
    // Calling edit again before update throws away the changes set so far.
    r.editedColumns.clear();
    r.editedValues.clear();
}

void Recordset::setField(const QString &name, const QVariant &value)
{
    const int pos = position(name);
    if (pos < 0)
        throw itemNotFound(name);
    setField(pos, value);
}

void Recordset::setField(int position, const QVariant &value)
{
    Data &r = data();
    if (!r.editing)
        throw AppError(3020, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    if (position < 0 || position >= r.result.columns.size())
        throw itemNotFound(QString::number(position));
    // The name is taken from the result, not from the caller, so setting "name" and then "NAME"
    // changes one entry instead of sending the same column twice.
    const QString &name = r.result.columns[position].name;
    const int edited = r.editedColumns.indexOf(name);
    if (edited >= 0) {
        r.editedValues[edited] = value;
    } else {
        r.editedColumns << name;
        r.editedValues << value;
    }
}

void Recordset::update()
{
    Data &r = data();
    if (!r.editing)
        throw AppError(3020, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    // An edit that set no field sends nothing to the database and just ends.
    if (!r.editedColumns.isEmpty()) {
        // The database is written before the copy in memory. If this throws, the row in memory
        // keeps its old values and the edit stays open with its changes, so update can be called
        // again.
        r.backend->updateRow(r.result.table, r.result.rowIds[r.current], r.editedColumns, r.editedValues);
        for (int i = 0; i < r.editedColumns.size(); ++i)
            r.result.rows[r.current][position(r.editedColumns[i])] = r.editedValues[i];
    }
    r.editing = false;
}

// ---- Connection --------------------------------------------------------------

namespace {

// The parts of a connection string, keys in lower case.
QString jetPassword(const QString &connect)
{
    // The Jet key takes precedence, and PWD is the fallback when that key is missing or empty.
    QString pw = connectionValue(connect, QStringLiteral("Jet OLEDB:Database Password"));
    if (pw.isEmpty())
        pw = connectionValue(connect, QStringLiteral("PWD"));
    return pw;
}

bool isJet(const QString &connect)
{
    return connectionValue(connect, QStringLiteral("Provider")).startsWith(QLatin1String("Microsoft.Jet"), Qt::CaseInsensitive);
}

bool isOracleProvider(const QString &connect)
{
    return connectionValue(connect, QStringLiteral("Provider")).startsWith(QLatin1String("MSDAORA"), Qt::CaseInsensitive);
}

// The ODBC form of the Oracle provider string.
QString oracleOdbc(const QString &connect)
{
    // connectionValue strips the quoting, so each value is quoted again for the new string: a
    // password a;b is written as PWD={a;b}. The three values go into one arg call, which fills all
    // places in a single pass; chained calls would replace a "%2" occurring inside a data source
    // name.
    return QStringLiteral("DRIVER={Oracle};DBQ=%1;UID=%2;PWD=%3;")
        .arg(quoteConnectionValue(connectionValue(connect, QStringLiteral("Data Source"))),
             quoteConnectionValue(connectionValue(connect, QStringLiteral("User ID"))),
             quoteConnectionValue(connectionValue(connect, QStringLiteral("Password"))));
}

// "SELECT * FROM T ..." or "T" names the single table whose rows may be edited.
QString updatableTable(const QString &sqlOrTable)
{
    static const QRegularExpression bare(QStringLiteral("^\\s*\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?\\s*$"));
    // The name must be followed by a space, a semicolon or the end. "SELECT * FROM Orders WHERE
    // ID=1" therefore gives Orders, while "SELECT * FROM A, B" and a select with a column list
    // give nothing and stay read-only.
    static const QRegularExpression star(QStringLiteral("^\\s*SELECT\\s+\\*\\s+FROM\\s+\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?(\\s|;|$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (auto m = bare.match(sqlOrTable); m.hasMatch())
        return m.captured(1);
    if (auto m = star.match(sqlOrTable); m.hasMatch())
        return m.captured(1);
    return {};
}

bool isBareTableName(const QString &sqlOrTable)
{
    static const QRegularExpression bare(QStringLiteral("^\\s*\\[?[A-Za-z_][A-Za-z0-9_ ]*\\]?\\s*$"));
    return bare.match(sqlOrTable).hasMatch() && !sqlOrTable.trimmed().contains(QLatin1Char(' '));
}

// The declared type of a column, from the database's own description of the
// table; looked up once per table.
std::optional<FieldType> columnTypeIn(Backend &engine, const QString &table, const QString &column)
{
    const QString key = table.toLower();
    auto known = engine.knownColumns.find(key);
    if (known == engine.knownColumns.end()) {
        std::optional<QVector<Column>> columns;
        try {
            columns = engine.tableColumns(table);
        } catch (const AppError &) {
            // Not a table of this database (an alias, a misspelling): nothing known.
        }
        // A failed lookup is stored as well, as an empty optional, so a name that is no table does
        // not cost a query for every column asked about.
        known = engine.knownColumns.insert(key, columns);
    }
    if (!*known)
        return std::nullopt;
    for (const Column &c : std::as_const(**known))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.type;
    return std::nullopt;
}

// The name of a table as the database spells it; empty when it has none. The
// names are read again when a table is not found (it may have been created since).
QString tableSpelledIn(Backend &engine, const QString &table)
{
    const QString key = table.toUpper();
    if (!engine.tableSpelling.contains(key)) {
        // The whole list is replaced, not extended, so the spellings of tables dropped in the
        // meantime go away too.
        engine.tableSpelling.clear();
        try {
            for (const QString &name : engine.tableNames())
                engine.tableSpelling.insert(name.toUpper(), name);
        } catch (const AppError &) {
            return {};
        }
    }
    return engine.tableSpelling.value(key);
}

// Access SQL in the engine's own SQL. The program runs the same texts again and
// again, so each database keeps its translations.
QString engineSql(Backend &engine, const QString &sql)
{
    // The key is the exact text, so statements that differ only in a literal value are translated
    // separately, while parameters let them share one entry.
    if (const auto found = engine.translations.constFind(sql); found != engine.translations.constEnd())
        return *found;
    const auto columnType = [&engine](const QString &table, const QString &column) { return columnTypeIn(engine, table, column); };
    // A server tells table names apart by case where Access does not.
    const auto tableName = [&engine](const QString &table) { return tableSpelledIn(engine, table); };
    // Only MariaDB gets the lookup of table spellings; the other dialects are spared reading the
    // table list.
    const QString translated = engine.dialect() == SqlDialect::MariaDb
                                   ? translateAccessSql(sql, engine.dialect(), columnType, tableName)
                                   : translateAccessSql(sql, engine.dialect(), columnType);
    // Texts with values written into them could make the cache grow without end. At 1024 entries
    // it is emptied and fills again from the statements in use.
    if (engine.translations.size() >= 1024)
        engine.translations.clear();
    engine.translations.insert(sql, translated);
    return translated;
}

QMutex lostHandlersLock;
QHash<const Connection *, std::function<void(const AppError &)>> lostHandlers;

std::function<void(const AppError &)> lostHandlerOf(const Connection *connection)
{
    // The lock covers only the copying of the handler. The caller runs its copy after the lock is
    // released, so a handler may itself set or pause handlers without blocking on this mutex,
    // which is not recursive.
    const QMutexLocker locker(&lostHandlersLock);
    return lostHandlers.value(connection);
}

}  // namespace

bool IsConnectionLost(const AppError &error)
{
    static const char *signs[] = {"Lost connection", "server has gone away", "Broken pipe", "Can't connect",
                                  "Communication link failure", "Connection refused"};
    // The decision rests on the wording of the error alone, not its number. A driver that reports
    // a lost server in other words needs its phrase added to the list, or its errors go straight
    // to the caller.
    for (const char *sign : signs)
        if (error.description().contains(QLatin1String(sign), Qt::CaseInsensitive))
            return true;
    return false;
}

void SetConnectionLostHandler(const Connection *connection, std::function<void(const AppError &)> handler)
{
    const QMutexLocker locker(&lostHandlersLock);
    if (handler)
        lostHandlers.insert(connection, std::move(handler));
    else
        lostHandlers.remove(connection);
}

ConnectionLostHandlerPause::ConnectionLostHandlerPause(const Connection *connection)
    : m_connection(connection), m_saved(lostHandlerOf(connection))
{
    // The handler is saved by the initialiser list before this removes it. While the pause lasts,
    // a lost connection is reported to the caller as an ordinary error. The connection must
    // outlive the pause, since the destructor registers the handler again under its address.
    SetConnectionLostHandler(connection, {});
}

ConnectionLostHandlerPause::~ConnectionLostHandlerPause()
{
    // Nothing is put back when there was no handler. Pauses can thus be nested: the inner one
    // saves an empty handler and restores nothing, and the outer one brings the real one back.
    if (m_saved)
        SetConnectionLostHandler(m_connection, m_saved);
}

// Runs a statement; when the server has gone away and the connection has a
// handler, the handler is asked, the connection opened again and the
// statement run again. A failed re-opening is asked about in the same way.
template <typename Statement>
auto withReconnect(Connection &connection, Statement statement) -> decltype(statement())
{
    for (;;) {
        try {
            // Each attempt calls the statement from the start, so it must fetch the engine and
            // build its result inside the call.
            return statement();
        } catch (const AppError &error) {
            const auto handler = lostHandlerOf(&connection);
            // isOpen has to be tested before dialect, which throws on a closed connection and
            // would hide the original error. A local file has no server to reconnect to, so its
            // errors pass through unchanged.
            if (!handler || !connection.isOpen() || connection.dialect() == SqlDialect::Local || !IsConnectionLost(error))
                throw;
            AppError last = error;
            // This loop repeats only the reopening; the break leads back to the outer loop, which
            // runs the statement. The handler is called outside the inner try, so an exception it
            // throws to give up leaves the function and is not taken for another failed opening.
            for (;;) {
                handler(last);  // returns only when the user wants to try again
                try {
                    connection.close();
                    connection.open();
                    break;
                } catch (const AppError &again) {
                    // The handler is next asked about the newest failure, not the one that started
                    // the loop.
                    last = again;
                }
            }
        }
    }
}

Connection::Connection() = default;
// Handlers are registered by address, so the entry must go with the object; otherwise a later
// connection created at the same address would inherit it.
Connection::~Connection() { SetConnectionLostHandler(this, {}); }

void Connection::setConnectionString(const QString &connect) { m_connect = connect; }

Backend &Connection::backend() const
{
    if (!m_backend)
        throw AppError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    return *m_backend;
}

void Connection::open()
{
    if (m_backend)
        throw AppError(3705, QStringLiteral("Operation is not allowed when the object is open."));
    // The order of the tests matters: a string with a Provider must be Jet or MSDAORA, and any
    // other provider is refused, before the rest is taken to be an ODBC string and passed on as it
    // stands. If opening throws, m_backend stays empty and open can be called again.
    if (isJet(m_connect)) {
        // Only Mode=Read, in any case, opens the file read-only; a missing or different mode opens
        // it for writing.
        const QString mode = connectionValue(m_connect, QStringLiteral("Mode"));
        m_backend = openLocalDatabase(connectionValue(m_connect, QStringLiteral("Data Source")), jetPassword(m_connect),
                                      mode.compare(QLatin1String("Read"), Qt::CaseInsensitive) == 0);
    } else if (isOracleProvider(m_connect)) {
        m_backend = openOdbcDatabase(oracleOdbc(m_connect), m_timeout);
    } else if (!connectionValue(m_connect, QStringLiteral("Provider")).isEmpty()) {
        throw AppError(3706, QStringLiteral("Provider cannot be found. It may not be properly installed."));
    } else if (!m_connect.trimmed().isEmpty()) {
        m_backend = openOdbcDatabase(m_connect, m_timeout);
    } else {
        throw AppError(err::ProviderFailure, QStringLiteral("No connection string was given."));
    }
}

void Connection::close() { m_backend.reset(); }

std::optional<QString> Connection::changeStamp()
{
    // A closed connection gives no stamp here, whereas most other calls on it throw error 3704.
    return isOpen() ? backend().changeStamp() : std::nullopt;
}

SqlDialect Connection::dialect() const { return backend().dialect(); }

Recordset Connection::openRecordset(const QString &sqlOrTable, CursorType, LockType lock)
{
    return withReconnect(*this, [&] {
        // The engine is fetched inside the lambda because a reconnect replaces m_backend; a
        // reference taken outside would point to the discarded engine on the second attempt.
        Backend &engine = backend();
        // Brackets are removed before new ones are added, so both Orders and [Orders] become
        // SELECT * FROM [Orders].
        QString sql = isBareTableName(sqlOrTable)
                          ? QStringLiteral("SELECT * FROM [%1]").arg(sqlOrTable.trimmed().remove(QLatin1Char('[')).remove(QLatin1Char(']')))
                          : sqlOrTable;
        // The table is worked out from the caller's text, not the translated one. Without a table
        // name the rows can be read but edit refuses them.
        const QString table = lock == LockType::ReadOnly ? QString() : updatableTable(sqlOrTable);
        Recordset rs;
        rs.d = std::make_shared<Recordset::Data>();
        rs.d->result = engine.query(engineSql(engine, sql), {}, table);
        rs.d->backend = m_backend;
        return rs;
    });
}

Recordset Connection::query(const QString &sql, const QVariantList &parameters)
{
    return withReconnect(*this, [&] {
        Backend &engine = backend();
        Recordset rs;
        rs.d = std::make_shared<Recordset::Data>();
        rs.d->result = engine.query(engineSql(engine, sql), parameters, {});
        rs.d->backend = m_backend;
        return rs;
    });
}

long Connection::execute(const QString &sql, const QVariantList &parameters)
{
    return withReconnect(*this, [&] {
        Backend &engine = backend();
        return engine.execute(engineSql(engine, sql), parameters);
    });
}

Recordset Connection::queryNative(const QString &sql, const QVariantList &parameters)
{
    Recordset rs;
    rs.d = std::make_shared<Recordset::Data>();
    // The text must already be in the engine's own SQL. A lost connection is reported at once,
    // without asking the handler.
    rs.d->result = backend().query(sql, parameters, {});
    rs.d->backend = m_backend;
    return rs;
}

long Connection::executeNative(const QString &sql, const QVariantList &parameters)
{
    return backend().execute(sql, parameters);
}

QStringList Connection::tableNames() { return backend().tableNames(); }

QVector<Column> Connection::tableColumns(const QString &table) { return backend().tableColumns(table); }

// These three skip withReconnect because a transaction ends with its connection: a COMMIT repeated
// on a reopened one would have nothing to commit.
void Connection::beginTransaction() { backend().execute(QStringLiteral("BEGIN"), {}); }
void Connection::commit() { backend().execute(QStringLiteral("COMMIT"), {}); }
void Connection::rollback() { backend().execute(QStringLiteral("ROLLBACK"), {}); }

QString Connection::dataAccessVersion() const { return backend().version(); }

std::shared_ptr<Connection> Connection::openDatabase(const QString &path, bool, bool readOnly, const QString &connect)
{
    auto db = std::make_shared<Connection>();
    // The stored string holds just the provider and the path, which is enough for isJet to
    // recognise it. The password and the read-only choice go directly to openLocalDatabase and are
    // not part of it.
    db->m_connect = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(quoteConnectionValue(path));
    db->m_backend = openLocalDatabase(path, connectionValue(connect, QStringLiteral("PWD")), readOnly);
    return db;
}

void Connection::createDatabase(const QString &path, const QString &password) { createLocalDatabase(path, password); }

void Connection::rekeyDatabase(const QString &path, const QString &password, const QString &newPassword)
{
    rekeyLocalDatabase(path, password, newPassword);
}

void Connection::releaseSharedConnections() { releaseLocalDatabases(); }

// ---- connection strings -------------------------------------------------------

namespace {

// One "key=value" of a connection string: its key, its value (unquoted), and
// where the pair stands in the string (from its key to before its ';').
struct ConnectionPair
{
    QString name;
    QString value;
    qsizetype from = 0;
    qsizetype to = 0;
};

QList<ConnectionPair> connectionPairs(const QString &connect)
{
    QList<ConnectionPair> pairs;
    qsizetype i = 0;
    const qsizetype n = connect.size();
    while (i < n) {
        while (i < n && (connect[i] == QLatin1Char(';') || connect[i].isSpace()))
            ++i;
        const qsizetype eq = connect.indexOf(QLatin1Char('='), i);
        // Text left over without an equals sign is ignored.
        if (eq < 0)
            break;
        ConnectionPair pair;
        pair.name = connect.mid(i, eq - i).trimmed();
        pair.from = i;
        qsizetype j = eq + 1;
        // A brace counts as a quote only directly after the equals sign. In
        // "PWD={a;b}}c};Mode=Read" the doubled brace stands for one, so the value is a;b}c and the
        // pair runs from 0 to 12, the position of the semicolon that ends it. Without a closing
        // brace the value runs to the end of the string.
        if (j < n && connect[j] == QLatin1Char('{')) {
            ++j;
            while (j < n) {
                if (connect[j] == QLatin1Char('}')) {
                    if (j + 1 < n && connect[j + 1] == QLatin1Char('}')) {
                        pair.value += QLatin1Char('}');
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                pair.value += connect[j++];
            }
            // Anything between the closing brace and the next semicolon is dropped from the value
            // but still counts as part of the pair.
            while (j < n && connect[j] != QLatin1Char(';'))
                ++j;
        } else {
            const qsizetype end = connect.indexOf(QLatin1Char(';'), j);
            pair.value = connect.mid(j, end < 0 ? -1 : end - j);
            j = end < 0 ? n : end;
        }
        pair.to = j;
        pairs << pair;
        i = j;
    }
    return pairs;
}

}  // namespace

QString connectionValue(const QString &connect, const QString &key)
{
    // The first pair with the key wins. A missing key and an empty value both give an empty
    // string.
    for (const ConnectionPair &pair : connectionPairs(connect))
        if (pair.name.compare(key, Qt::CaseInsensitive) == 0)
            return pair.value;
    return {};
}

QString withConnectionPair(const QString &connect, const QString &key, const QString &value)
{
    // The pair is appended, and an earlier pair with the same key stays and is the one
    // connectionValue finds. To replace a value, remove the key with withoutConnectionKeys first.
    // A closing semicolon is kept if the string had one.
    const QString pair = key + QLatin1Char('=') + quoteConnectionValue(value);
    return connect.endsWith(QLatin1Char(';')) ? connect + pair + QLatin1Char(';') : connect + QLatin1Char(';') + pair;
}

QString withoutConnectionKeys(const QString &connect, const QStringList &keys)
{
    QString kept = connect;
    const QList<ConnectionPair> pairs = connectionPairs(connect);
    // Going from the last pair to the first keeps the positions of the pairs still to come valid,
    // since each removal shifts only the text behind it.
    for (auto pair = pairs.crbegin(); pair != pairs.crend(); ++pair) {
        if (!keys.contains(pair->name, Qt::CaseInsensitive))
            continue;
        // The pair goes with the ';' after it (or, at the end, the one before it).
        qsizetype from = pair->from;
        qsizetype to = pair->to;
        // The test uses the shortened string. Removing B and C from "A=1;B=2;C=3" first leaves
        // "A=1;B=2"; B then ends at 7, the new size, so the semicolon before it goes as well and
        // "A=1" remains.
        if (to < kept.size())
            ++to;
        else
            while (from > 0 && kept[from - 1] == QLatin1Char(';'))
                --from;
        kept.remove(from, to - from);
    }
    return kept;
}

QString quoteConnectionValue(const QString &value)
{
    // Quoting is needed for a semicolon, a leading brace or outer spaces. An equals sign needs
    // none, because the parser splits a pair at its first one, and a brace further in is plain
    // text in an unquoted value.
    if (!value.contains(QLatin1Char(';')) && !value.startsWith(QLatin1Char('{')) && value.trimmed() == value)
        return value;
    // Doubling the closing braces lets connectionPairs recover the value exactly: a;b} is written
    // as {a;b}}} and read back as a;b}.
    return QLatin1Char('{') + QString(value).replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}');
}

}  // namespace kv
