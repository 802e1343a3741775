// The data-access interface: connections opened on a connection string, result
// sets with a current row, and the edit/update of a table row.
//
// Connection strings keep their stored forms. A Jet provider string opens the
// password-protected local database file named by "Data Source"; the ODBC forms
// go to the ODBC driver manager; the Oracle provider form is translated to its
// ODBC equivalent. Callers write Access-style SQL; it is translated here for the
// engine below. Failures are thrown as AppError with the numbers callers rely on.
#pragma once

#include "platform/AppError.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>
#include <vector>

namespace kv {

// Field type codes of the object-level interface.
enum class FieldType { Boolean = 1, Integer = 3, Long = 4, Single = 6, Double = 7, Date = 8, Text = 10 };

enum class SqlDialect { Local, MariaDb, Odbc };

enum class CursorType { ForwardOnly, Static, Keyset, Dynamic };
enum class LockType { ReadOnly, Optimistic, Unspecified, DenyOthers };

struct Column
{
    QString name;
    FieldType type = FieldType::Text;
};

// A result: columns and rows, and, for an updatable result, how to find each
// row again in its table.
struct ResultData
{
    QVector<Column> columns;
    std::vector<QVector<QVariant>> rows;
    QString table;               // set when the rows can be updated
    std::vector<qint64> rowIds;  // one per row when updatable
};

class Backend;

class Recordset
{
public:
    Recordset();

    bool isOpen() const;
    void close();

    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveNext();
    void moveLast();
    long recordCount() const;

    int fieldCount() const;
    QString fieldName(int position) const;
    FieldType fieldType(int position) const;
    bool hasField(const QString &name) const;

    // The value of the current row; Null arrives as a null QVariant.
    QVariant field(const QString &name) const;
    QVariant field(int position) const;

    // Editing the current row of an updatable result.
    void edit();
    void setField(const QString &name, const QVariant &value);
    void setField(int position, const QVariant &value);
    void update();

private:
    friend class Connection;
    struct Data;
    std::shared_ptr<Data> d;
    Data &data() const;
    int position(const QString &name) const;
};

class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void setConnectionString(const QString &connect);
    QString connectionString() const { return m_connect; }
    void setConnectionTimeout(int seconds) { m_timeout = seconds; }

    // Opens the connection; a failure throws (missing or locked file: E_FAIL).
    void open();
    void close();
    bool isOpen() const { return m_backend != nullptr; }
    SqlDialect dialect() const;

    // Opens a result on an Access-style SQL text or a table name.
    Recordset openRecordset(const QString &sqlOrTable, CursorType cursor = CursorType::Static,
                            LockType lock = LockType::ReadOnly);
    // Runs a parameterised query ("?" placeholders) and returns its rows.
    Recordset query(const QString &sql, const QVariantList &parameters = {});
    // Runs a statement that returns no rows; the result is the number of rows changed.
    long execute(const QString &sql, const QVariantList &parameters = {});

    // The same for SQL written for the engine itself (schema scripts, seed loading):
    // no Access translation.
    Recordset queryNative(const QString &sql, const QVariantList &parameters = {});
    long executeNative(const QString &sql, const QVariantList &parameters = {});

    // Names and columns of the tables of the open database.
    QStringList tableNames();
    QVector<Column> tableColumns(const QString &table);

    void beginTransaction();
    void commit();
    void rollback();

    // The version text of the data-access library serving this connection.
    QString dataAccessVersion() const;
    // A stamp that differs whenever the data may have changed (by this
    // connection, another one or another process); none when the engine
    // cannot tell (a server).
    std::optional<QString> changeStamp();

    // Object-level open of a local database file; `connect` carries ";PWD=password;".
    static std::shared_ptr<Connection> openDatabase(const QString &path, bool exclusive, bool readOnly,
                                                    const QString &connect);

    // Creates a new empty database file keyed with `password` (fails if it
    // exists, unless it is an empty regular file, which becomes the database).
    static void createDatabase(const QString &path, const QString &password);
    // Changes the password of a local database file.
    static void rekeyDatabase(const QString &path, const QString &password, const QString &newPassword);
    // Drops the shared physical connections (after re-keying or replacing files).
    static void releaseSharedConnections();

private:
    Backend &backend() const;

    QString m_connect;
    int m_timeout = 30;
    std::shared_ptr<Backend> m_backend;
};

// Reads the value of `key` from a connection string ("key=value;..."), without
// regard to case; a value may be quoted in braces. Empty when the key is absent.
QString connectionValue(const QString &connect, const QString &key);
// The connection string without the pairs of `keys` (compared without regard
// to case); every other pair stays as it was written.
QString withoutConnectionKeys(const QString &connect, const QStringList &keys);
// The connection string with "key=value" added at its end (the value quoted as
// needed), written so that withoutConnectionKeys(result, {key}) gives `connect`
// back exactly.
QString withConnectionPair(const QString &connect, const QString &key, const QString &value);
// Quotes a value for a connection string when it holds characters that would
// end or open a value.
QString quoteConnectionValue(const QString &value);

}  // namespace kv
