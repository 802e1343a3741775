/*
 * Collects version texts from Qt, SQLite and the ODBC driver manager. The two library versions are
 * found on first call and kept for the life of the process, an empty result included.
 */
#include "platform/SystemInfo.h"

#include <QStringList>
#include <QSysInfo>

#include <sqlite3.h>
#include <sql.h>
#include <sqlext.h>

namespace kv {

OsFacts osFacts()
{
    OsFacts facts;
    facts.productName = QSysInfo::prettyProductName();
    // The kernel's version stands in for a build number, and the processor architecture fills
    // updateLevel below.
    facts.buildNumber = QSysInfo::kernelVersion();
    facts.version = QSysInfo::productVersion();
    facts.updateLevel = QSysInfo::currentCpuArchitecture();
    return facts;
}

QString sqlCipherVersion()
{
    static const QString version = [] {
        QString v;
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt *stmt = nullptr;
            if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &stmt, nullptr) == SQLITE_OK
                && sqlite3_step(stmt) == SQLITE_ROW)
                v = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            sqlite3_finalize(stmt);
        }
        // A failed open can still leave a handle that has to be closed; closing null does nothing.
        sqlite3_close(db);
        return v;
    }();
    return version;
}

QString odbcManagerVersion()
{
    static const QString version = [] {
        QString v;
        SQLHENV env = SQL_NULL_HENV;
        SQLHDBC dbc = SQL_NULL_HDBC;
        if (SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env) != SQL_SUCCESS)
            return v;
        // The ODBC version must be declared before a connection handle can be allocated from this
        // environment.
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc) == SQL_SUCCESS) {
            SQLCHAR buffer[64] = {};
            SQLSMALLINT length = 0;
            // The driver manager answers this itself, so the handle needs no connection.
            if (SQLRETURN rc = SQLGetInfo(dbc, SQL_DM_VER, buffer, sizeof buffer, &length); SQL_SUCCEEDED(rc)) {
                // "03.52.0011.0000": ODBC level, then the manager's own version
                const QStringList parts = QString::fromLatin1(reinterpret_cast<char *>(buffer)).split(QLatin1Char('.'));
                QStringList numbers;
                for (const QString &p : parts)
                    numbers << QString::number(p.toInt());
                v = numbers.join(QLatin1Char('.'));
            }
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        }
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        return v;
    }();
    return version;
}

}  // namespace kv
