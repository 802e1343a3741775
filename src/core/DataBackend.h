// The engines behind a Connection. Private to the data-access layer.
#pragma once

#include "core/DataAccess.h"

#include <QHash>
#include <optional>

namespace kv {

class Backend
{
public:
    virtual ~Backend() = default;

    virtual SqlDialect dialect() const = 0;
    // Runs SQL already written for this engine. When `updatableTable` is set the
    // rows carry their ids so that they can be written back.
    virtual ResultData query(const QString &sql, const QVariantList &parameters, const QString &updatableTable) = 0;
    virtual long execute(const QString &sql, const QVariantList &parameters) = 0;
    virtual void updateRow(const QString &table, qint64 rowId, const QVector<QString> &columns,
                           const QVector<QVariant> &values) = 0;
    virtual QStringList tableNames() = 0;
    virtual QVector<Column> tableColumns(const QString &table) = 0;
    virtual QString version() const = 0;
    // A stamp that differs whenever the database's data may have changed, by
    // this connection or any other; none when the engine cannot tell.
    virtual std::optional<QString> changeStamp() { return std::nullopt; }

    // Access SQL already translated for this database, and the columns of the
    // tables the translations asked about (nothing for a table it does not have).
    QHash<QString, QString> translations;
    QHash<QString, std::optional<QVector<Column>>> knownColumns;
    // The table names of the database by their upper-case form.
    QHash<QString, QString> tableSpelling;
};

// On a server, the one-row table whose Version the catalogue's triggers raise
// with every change to a catalogue row (see ServerCatalogue).
inline constexpr const char *ServerVersionTable = "CatalogueVersion";

// The local engine: a password-protected database file. Opening the same file
// with the same password again lends the physical connection already open.
std::shared_ptr<Backend> openLocalDatabase(const QString &path, const QString &password, bool readOnly);
void createLocalDatabase(const QString &path, const QString &password);
void rekeyLocalDatabase(const QString &path, const QString &password, const QString &newPassword);
void releaseLocalDatabases();
// Opens the file on a worker thread and returns at once: the key derivation
// (tens of milliseconds) runs while the caller goes on, and a later
// openLocalDatabase of the same file and password takes the open file, waiting
// for the worker when it has not finished. The worker reports nothing; a file it
// could not open is opened again by that later call, which meets the error.
void startOpeningLocalDatabase(const QString &path, const QString &password);

// How many catalogue keys this process has derived (not taken from the user's
// key cache).
int localKeyDerivations();

// The iteration count of the engine's key derivation when that is
// PBKDF2-HMAC-SHA1 to a 32-byte key, as the program derives keys; 0 otherwise.
int localKeyIterations();

// PBKDF2 with HMAC-SHA1: `length` bytes derived from the password and salt.
QByteArray Pbkdf2HmacSha1(const QByteArray &password, const QByteArray &salt, int iterations, int length);

// ODBC through the driver manager; `odbcConnect` is an ODBC connection string.
std::shared_ptr<Backend> openOdbcDatabase(const QString &odbcConnect, int timeoutSeconds);

// The type a declared column type names ("BOOLEAN", "DATE", "TEXT" ...).
FieldType fieldTypeFromDeclared(const QString &declared);

}  // namespace kv
