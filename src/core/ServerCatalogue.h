// The catalogue on a database server (MariaDB or MySQL through ODBC): the seed
// folder's schema in the server's SQL, and create, load and dump of a shared
// database with the same seed files as the local control database.
#pragma once

#include "core/DataAccess.h"

#include <QString>
#include <QStringList>

namespace kv {

// Whether a command-line target is an ODBC connection string ("DRIVER=...;" or
// "DSN=...;") rather than the path of a database file.
bool IsConnectionString(const QString &target);

// Opens a connection on an ODBC connection string.
std::shared_ptr<Connection> OpenServerDatabase(const QString &connect);

// The statements of schema.sql written for a MariaDB server: comments dropped,
// one statement per entry, the seed's column types in the server's types
// (TEXT as VARCHAR(255), INTEGER as SMALLINT, LONG as INT, BOOLEAN as
// TINYINT(1), SINGLE and DOUBLE as DOUBLE), each column's seed type kept as its
// comment so that a dump writes the schema back as it was, and every table in
// binary collation so that text compares and sorts as in the local database.
QStringList ServerSchemaStatements(const QString &schema);

// Creates the tables of the seed folder's schema on the server and loads their
// rows, then the version table whose one number the tables' triggers raise
// with every change, so that a program keeps the catalogue in memory until it
// changes. A database that already holds one of the tables is an error (3204)
// and nothing changes; a failure part-way drops the tables created.
void CreateServerCatalogue(Connection &db, const QString &dataFolder);

// Replaces the rows of every table that has a .tsv file, in one transaction:
// a failure leaves every table as it was.
long LoadServerCatalogue(Connection &db, const QString &dataFolder);

// Writes schema.sql (in the seed's own types, read back from the column
// comments) and one .tsv file per table (not the version table). Same result as DumpCatalogue.
bool DumpServerCatalogue(Connection &db, const QString &dataFolder);

}  // namespace kv
