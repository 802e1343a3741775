// The local control database, connection strings of the supported providers, and
// the SQL dialect of the database in use.
#pragma once

#include <QString>

namespace kv {

// Opens the control database beside the program (twice: ControlConnection and
// ControlDatabase), loads the settings record and decides the database in use.
int OpenControlDatabase();

// Starts opening the control database beside the program file on a worker
// thread, with the configured password, as the first step after the
// application object is made (Qt takes the first thread using it for its main):
// OpenControlDatabase then finds its key derived and the file open. It reports
// nothing; whatever is wrong with the file OpenControlDatabase meets and reports.
// (Where the user has a copy of the catalogue, the file beside the program is
// the shipped one, whose stamp PrepareCatalogue reads.)
void StartOpeningControlDatabase();

// Builds the connection string of a provider (1 Jet 3.51, 2 Jet 4.0, 3 SQL
// Server, 4 Oracle, 5 ODBC driver). With connectOut the string is returned there,
// otherwise it becomes CurrentConnect. Then the working connection is opened: 0
// when it opened, else the error number; noSave 0 stores it in the settings
// record once it has opened. The program's own catalogue file with an empty
// password is opened with the build's password.
// For provider 4 `database` becomes the server.
int SetDatabaseConnection(int provider, QString &database, const QString &password, const QString &server,
                          const QString &userId, QString *connectOut, int noSave);

// The connection string alone (no side effects).
QString BuildConnectionString(int provider, const QString &database, const QString &password, const QString &server,
                              const QString &userId);

// The settings row keeps the control database beside the program as the bare
// file name and no password, so that the stored connection follows the folder
// wherever it is copied or moved, and a new password of the file never strands
// it. Any other connection is kept without its password, which stays in the
// user's secret store under the stored form of the connection (anyone who can
// read the catalogue can read the row). StoredConnectString gives the stored
// form of a connection string; WorkingConnectString turns it back into the
// connection to open: the file beside the running program with the current
// password, or the connection with the password kept for it. A path to the
// control file itself, as older rows hold it, is read the same way, and a row
// that still holds a password is used as it is.
QString StoredConnectString(const QString &connect);
QString WorkingConnectString(const QString &stored);

// Keeps the password of `connect` (when it has one) in the secret store for
// WorkingConnectString; false, and a line in the log, when it could not be kept.
bool KeepConnectionPassword(const QString &connect);

QString GetProviderName(int id);
void GetDefaultDatabase();

// The value of `key` (such as "Data Source=") in a connection string, read as
// connectionValue reads it: keys compared without regard to case, a value quoted
// in braces may hold ";" and "=". Empty when the key does not occur.
QString ParseDBConnect(const QString &connect, const QString &key);

// DbType from CurrentConnect: 1 other, 2 Access/Jet, 4 Oracle, 5 MySQL/MariaDB.
void SetSQLGlobals();
int SqlDialectOf(const QString &connect);

// `sql` rewritten for DbType (or for the given type).
QString CleanSQL(const QString &sql);
QString CleanSQL(const QString &sql, int dbType);

// True when the installed data-access libraries are acceptable.
bool ValidateMDACVersion();

class Connection;

// ControlDatabase when it is open; error 91 (object not set) otherwise.
Connection &OpenControlDatabaseHandle();

// The local control database file: <ProgramName>.CFG, else <ProgramName>.mdb,
// beside the program or the user's copy of it (ProgramFile::Catalogue).
// It can be written when this user may change the file and its folder (where
// the engine keeps its journal while it writes).
bool ControlDatabaseIsWritable();
QString LocalControlFile();

}  // namespace kv
