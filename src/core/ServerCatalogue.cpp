/*
 * Turns the seed folder's schema.sql into MariaDB statements and uses them to create, fill and
 * dump a catalogue on a server. Creating runs the script through the splitter and the column
 * translator, then loads the rows, and adds the version table and its triggers last. Dumping goes
 * the other way: it reads columns and indexes from information_schema and maps each type back to
 * its seed name. The two directions meet in the column comment, where the translator leaves the
 * seed type and the dump looks for it first. Every step works on the caller's open connection and
 * reports failure by throwing AppError.
 */
#include "core/ServerCatalogue.h"

#include "core/CatalogueFiles.h"
#include "core/DataBackend.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace kv {

namespace {

// Thrown when a table of the schema is already present, before any statement has run.
constexpr long DatabaseExists = 3204;

// Doubles inner quotes so that a name cannot end its own quoting: my"table becomes "my""table".
QString quoteName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The folder is tested apart from the file, so a wrong folder gives error 76 and a folder without
// schema.sql gives FileNotFound with the full path.
QString readSchema(const QString &dataFolder)
{
    const QString path = QDir(dataFolder).filePath(QStringLiteral("schema.sql"));
    QFile file(path);
    if (!QFileInfo(dataFolder).isDir())
        throw AppError(76, QStringLiteral("Path not found: the folder '%1' does not exist.").arg(dataFolder));
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(err::FileNotFound, QStringLiteral("File not found: %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

// The statements of a script without its "--" comments, split at the ";"
// outside quotes.
QStringList splitStatements(const QString &script)
{
    QStringList statements;
    QString current;
    // Null outside quotes, else the character that opened the quoted part. A doubled quote, as in
    // 'it''s', closes and at once reopens it, so a ";" or "--" after it is still taken as text.
    QChar quote;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        if (!quote.isNull()) {
            current += c;
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('-') && i + 1 < script.size() && script[i + 1] == QLatin1Char('-')) {
            // Stops on the line break, which the outer loop's increment then passes over. The
            // break added below stands in for it, so that the words before and after the comment
            // stay apart.
            while (i < script.size() && script[i] != QLatin1Char('\n'))
                ++i;
            current += QLatin1Char('\n');
        } else if (c == QLatin1Char(';')) {
            // Blank pieces, as between two semicolons or after a comment alone, give no statement.
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
        } else {
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                quote = c;
            current += c;
        }
    }
    // The last statement may lack its closing semicolon.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

// Maps a seed type to the server's type, whatever its letter case. Several seed types would be
// ambiguous when read back (SINGLE and DOUBLE both become DOUBLE), which is why serverColumn also
// records the seed type.
QString serverType(const QString &seedType)
{
    const QString t = seedType.toUpper();
    if (t == QLatin1String("TEXT"))
        return QStringLiteral("VARCHAR(255)");
    if (t == QLatin1String("INTEGER"))
        return QStringLiteral("SMALLINT");
    if (t == QLatin1String("LONG"))
        return QStringLiteral("INT");
    if (t == QLatin1String("BOOLEAN"))
        return QStringLiteral("TINYINT(1)");
    if (t == QLatin1String("SINGLE") || t == QLatin1String("DOUBLE"))
        return QStringLiteral("DOUBLE");
    return t;  // DATE
}

// One column definition of a CREATE TABLE: name, type, the rest.
QString serverColumn(const QString &definition)
{
    // Captures the name, plain or quoted, then the type word, then the rest, which may run over
    // several lines. Name TEXT NOT NULL gives Name, TEXT and NOT NULL, and ends as Name
    // VARCHAR(255) NOT NULL COMMENT 'TEXT'.
    static const QRegularExpression column(QStringLiteral("^\\s*(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*)\\s+([A-Za-z]+)(.*)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const auto m = column.match(definition);
    if (!m.hasMatch())
        return definition.trimmed();
    const QString type = m.captured(2).toUpper();
    QString rest = m.captured(3).trimmed();
    // All the values go in with one arg call, so a percent sign and digit inside a captured part
    // is not taken for a placeholder.
    return QStringLiteral("%1 %2%3 COMMENT '%4'")
        .arg(m.captured(1), serverType(type), rest.isEmpty() ? QString() : QLatin1Char(' ') + rest, type);
}

// The column definitions of "CREATE TABLE name ( ... )", split at the commas
// outside parentheses.
QStringList columnDefinitions(const QString &body)
{
    QStringList parts;
    QString current;
    // The body comes without the outer parentheses of the CREATE TABLE, so its own commas are at
    // depth 0. In "A TEXT, B DECIMAL(8,2)" the second comma is at depth 1 and stays inside B's
    // definition.
    int depth = 0;
    for (const QChar c : body) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        parts << current;
    return parts;
}

// Matches a whole CREATE TABLE and captures its name and body. The body runs to the last
// parenthesis, which must end the statement, so one with table options after it does not match and
// is passed on unchanged.
const QRegularExpression &createTablePattern()
{
    static const QRegularExpression create(QStringLiteral("^CREATE\\s+TABLE\\s+(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*)\\s*\\((.*)\\)\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return create;
}

// The table a CREATE TABLE statement creates; empty for other statements.
QString createdTable(const QString &statement)
{
    // Looks only at the head of the statement, because the translated ones end in ENGINE and
    // CHARSET options that createTablePattern would not accept.
    static const QRegularExpression create(QStringLiteral("^CREATE\\s+TABLE\\s+(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = create.match(statement);
    if (!m.hasMatch())
        return {};
    QString name = m.captured(1);
    // Undoes quoteName: the outer quotes go and doubled inner ones become single, so the name
    // compares with those the server lists.
    if (name.startsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return name;
}

// A text as a MariaDB string literal. (A bound parameter does not match the
// names in information_schema through the driver.)
QString textLiteral(const QString &text)
{
    // The server reads a backslash in a literal as an escape by default, so it is doubled as well
    // as the quote: a\b'c becomes 'a\\b''c'.
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("''"))
           + QLatin1Char('\'');
}

// The seed type for a dumped column. A comment that is exactly a seed type wins, so a SINGLE
// stored as DOUBLE comes back as SINGLE. Without it the nearest type is chosen from the server's
// own, with TEXT for whatever is not listed.
QString seedTypeOf(const QString &comment, const QString &dataType, const QString &columnType)
{
    static const QStringList seedTypes = {QStringLiteral("TEXT"), QStringLiteral("INTEGER"), QStringLiteral("LONG"),
                                          QStringLiteral("BOOLEAN"), QStringLiteral("SINGLE"), QStringLiteral("DOUBLE"),
                                          QStringLiteral("DATE")};
    if (seedTypes.contains(comment.toUpper()))
        return comment.toUpper();
    // A table made on the server by other means.
    const QString t = dataType.toLower();
    // Tested before the plain tinyint below, since only the full column type tells TINYINT(1), a
    // BOOLEAN, from a wider TINYINT, an INTEGER.
    if (columnType.toLower() == QLatin1String("tinyint(1)") || t == QLatin1String("bit"))
        return QStringLiteral("BOOLEAN");
    if (t == QLatin1String("tinyint") || t == QLatin1String("smallint"))
        return QStringLiteral("INTEGER");
    if (t == QLatin1String("int") || t == QLatin1String("mediumint") || t == QLatin1String("bigint"))
        return QStringLiteral("LONG");
    if (t == QLatin1String("float"))
        return QStringLiteral("SINGLE");
    if (t == QLatin1String("double") || t == QLatin1String("decimal"))
        return QStringLiteral("DOUBLE");
    if (t == QLatin1String("date") || t == QLatin1String("datetime") || t == QLatin1String("timestamp"))
        return QStringLiteral("DATE");
    return QStringLiteral("TEXT");
}

}  // namespace

bool IsConnectionString(const QString &target)
{
    static const QRegularExpression odbc(QStringLiteral("^\\s*(DRIVER|DSN)\\s*="), QRegularExpression::CaseInsensitiveOption);
    return odbc.match(target).hasMatch();
}

std::shared_ptr<Connection> OpenServerDatabase(const QString &connect)
{
    auto db = std::make_shared<Connection>();
    db->setConnectionString(connect);
    db->open();
    return db;
}

// Only a CREATE TABLE is rewritten; other statements, such as CREATE INDEX, pass through as they
// are. The order of the script is kept, so an index still follows its table.
QStringList ServerSchemaStatements(const QString &schema)
{
    QStringList out;
    for (const QString &statement : splitStatements(schema)) {
        const auto m = createTablePattern().match(statement);
        if (!m.hasMatch()) {
            out << statement;
            continue;
        }
        QStringList columns;
        for (const QString &definition : columnDefinitions(m.captured(2)))
            columns << QStringLiteral("  ") + serverColumn(definition);
        out << QStringLiteral("CREATE TABLE %1 (\n%2\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin")
                   .arg(m.captured(1), columns.join(QStringLiteral(",\n")));
    }
    return out;
}

void CreateServerCatalogue(Connection &db, const QString &dataFolder)
{
    const QStringList statements = ServerSchemaStatements(readSchema(dataFolder));
    QStringList tables;
    for (const QString &statement : statements)
        if (const QString table = createdTable(statement); !table.isEmpty())
            tables << table;
    // The whole check comes before the first statement runs, so a clash leaves the database
    // untouched. Letter case is ignored because servers differ in whether table names depend on
    // it.
    const QStringList existing = db.tableNames();
    for (const QString &table : std::as_const(tables))
        for (const QString &present : existing)
            if (present.compare(table, Qt::CaseInsensitive) == 0)
                throw AppError(DatabaseExists, QStringLiteral("The database already holds the table %1; nothing was changed. "
                                                              "Use load to replace the rows.")
                                                   .arg(present));
    // Table definitions are not part of a transaction on the server: what was
    // created is dropped again when a later step fails.
    QStringList created;
    try {
        for (const QString &statement : statements) {
            db.executeNative(statement);
            // Noted only after the statement succeeded, so the clean-up below drops what this call
            // made and nothing else. The same holds for the version table.
            if (const QString table = createdTable(statement); !table.isEmpty())
                created << table;
        }
        LoadServerCatalogue(db, dataFolder);
        // The version stamp, made after the load so that loading the rows
        // raises it once per row only on later loads.
        const QString version = quoteName(QLatin1String(ServerVersionTable));
        db.executeNative(QStringLiteral("CREATE TABLE %1 (\"Version\" BIGINT NOT NULL) ENGINE=InnoDB").arg(version));
        created << QLatin1String(ServerVersionTable);
        db.executeNative(QStringLiteral("INSERT INTO %1 (\"Version\") VALUES (1)").arg(version));
        // Three triggers for each table, named like Items_insert. They fire per row, so an UPDATE
        // that touches 5 rows raises Version by 5; a reader can rely on the number changing, not
        // on its step.
        for (const QString &table : std::as_const(tables))
            for (const char *event : {"INSERT", "UPDATE", "DELETE"})
                db.executeNative(QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 FOR EACH ROW UPDATE %4 SET \"Version\" = \"Version\" + 1")
                                     .arg(quoteName(table + QLatin1Char('_') + QString::fromLatin1(event).toLower()), QLatin1String(event),
                                          quoteName(table), version));
    } catch (const AppError &) {
        // Dropping a table also removes its rows and triggers, so the triggers need no list of
        // their own. A failed drop does not stop the others.
        for (const QString &table : std::as_const(created)) {
            try {
                db.executeNative(QStringLiteral("DROP TABLE %1").arg(quoteName(table)));
            } catch (const AppError &) {
                // Already reported by the first failure.
            }
        }
        // Passes on the error that stopped the creation, not one from the dropping.
        throw;
    }
}

long LoadServerCatalogue(Connection &db, const QString &dataFolder)
{
    // Outside the try block, since a transaction that failed to start needs no rollback.
    db.beginTransaction();
    long rows = 0;
    try {
        rows = LoadCatalogue(db, dataFolder);
        db.commit();
    } catch (const AppError &) {
        try {
            db.rollback();
        } catch (const AppError &) {
            // The connection is gone: the server drops the open transaction itself.
        }
        // The caller gets the load's own error, even when the rollback failed too.
        throw;
    }
    return rows;
}

// Gathers the schema text while writing one seed file per table, then writes schema.sql. The
// result is true when WriteSeedFile returned true for at least one table.
bool DumpServerCatalogue(Connection &db, const QString &dataFolder)
{
    DumpFolder folder(dataFolder);
    bool secrets = false;
    QString schemaText;
    QString indexText;
    for (const QString &table : db.tableNames()) {
        if (table.compare(QLatin1String(ServerVersionTable), Qt::CaseInsensitive) == 0)
            continue;  // the server's own, not the catalogue's
        Recordset columns = db.queryNative(
            QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT, COLUMN_KEY, COLUMN_COMMENT "
                           "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = %1 "
                           "ORDER BY ORDINAL_POSITION")
                .arg(textLiteral(table)));
        QStringList definitions;
        QStringList keys;
        for (; !columns.eof(); columns.moveNext()) {
            const QString name = columns.field(0).toString();
            QString definition = QStringLiteral("  %1 %2").arg(quoteName(name), seedTypeOf(columns.field(6).toString(),
                                                                                          columns.field(1).toString(),
                                                                                          columns.field(2).toString()));
            // A key column gets no NOT NULL of its own, because PRIMARY KEY already implies it on
            // the server.
            if (columns.field(5).toString() == QLatin1String("PRI")) {
                keys << name;
                definition += QStringLiteral(" PRIMARY KEY");
            } else if (columns.field(3).toString() == QLatin1String("NO")) {
                definition += QStringLiteral(" NOT NULL");
            }
            const QVariant defaultValue = columns.field(4);
            // A server may report a column without a default as the word NULL instead of a real
            // Null; both mean that no DEFAULT is written.
            if (!defaultValue.isNull() && defaultValue.toString() != QLatin1String("NULL"))
                definition += QStringLiteral(" DEFAULT ") + defaultValue.toString();
            definitions << definition;
        }
        schemaText += QStringLiteral("CREATE TABLE %1 (\n%2\n);\n\n").arg(quoteName(table), definitions.join(QStringLiteral(",\n")));

        // The primary key is left out because the column definition already carries it. The
        // ordering keeps the rows of one index together and its columns in sequence, which the
        // grouping below depends on.
        Recordset indexes = db.queryNative(
            QStringLiteral("SELECT INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS "
                           "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = %1 AND INDEX_NAME <> 'PRIMARY' "
                           "ORDER BY INDEX_NAME, SEQ_IN_INDEX")
                .arg(textLiteral(table)));
        QString index;
        QStringList indexColumns;
        // Writes the index gathered so far. Rows (IxA, X), (IxA, Y), (IxB, Z) give one statement
        // for IxA on X and Y and one for IxB on Z. On the first row the name is still empty and
        // nothing is written.
        const auto flush = [&] {
            if (!index.isEmpty())
                indexText += QStringLiteral("CREATE INDEX %1 ON %2 (%3);\n\n").arg(quoteName(index), quoteName(table), indexColumns.join(QStringLiteral(", ")));
            indexColumns.clear();
        };
        for (; !indexes.eof(); indexes.moveNext()) {
            if (indexes.field(0).toString() != index) {
                flush();
                index = indexes.field(0).toString();
            }
            indexColumns << quoteName(indexes.field(1).toString());
        }
        // The last index has no following row to set off its writing.
        flush();

        QString order;
        // Sorts by the first key column, so the row order does not depend on how the server
        // happens to read the table.
        if (!keys.isEmpty())
            order = QStringLiteral(" ORDER BY ") + quoteName(keys.first());
        Recordset rs = db.queryNative(QStringLiteral("SELECT * FROM %1%2").arg(quoteName(table), order));
        // The call stands before the "or": the other way round, the first true result would keep
        // later tables from being written.
        secrets = WriteSeedFile(rs, folder.filePath(table + QStringLiteral(".tsv"))) || secrets;
    }
    // Indexes come after all the tables, so each one finds its table when the script is run from
    // the top.
    WritePrivateFile(folder.filePath(QStringLiteral("schema.sql")), schemaText + indexText);
    // Reached only when every file has been written; an error on the way leaves the function
    // before it.
    folder.complete();
    return secrets;
}

}  // namespace kv
