/*
 * Compares the version in the database's INIFile row with the program's own and decides whether
 * the program goes on, ends or turns to the local database. TestDatabaseStatus first reads the
 * row, which also refreshes DatabaseVersion and UpdateFolder in the shared state, then compares
 * the versions and opens the logoff window on a mismatch. ClassifyStatusError sorts database
 * errors into a few cases that steer the retry, the skipped columns and the messages that end the
 * program. After the logoff window a negative MsgResponse means going on with the local database.
 */
#include "windows/dbadmin/DatabaseStatus.h"

#include "core/ConnectionLost.h"
#include "core/ControlDatabase.h"
#include "core/DataAccess.h"
#include "core/ErrorHandler.h"
#include "core/MainWindow.h"
#include "core/NumberFormat.h"
#include "core/ProgramValues.h"
#include "core/RunLog.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/Utilities.h"
#include "core/WorkingConnection.h"
#include "platform/Dialogs.h"
#include "platform/Termination.h"
#include "windows/dbadmin/frmDatabase.h"
#include "windows/dbadmin/frmLogoff.h"

#include <QLocale>
#include <cmath>

namespace kv {

namespace {

bool mentions(const AppError &error, const char *text)
{
    return error.description().contains(QLatin1String(text), Qt::CaseInsensitive);
}

// Ends the program at once after a message, everything closed.
[[noreturn]] void endAfter(const QString &message)
{
    ProgramValues &p = app().program;
    p.MsgResponse = MsgBox(message, Msg::Exclamation, p.MessageTitle);
    rtnWriteLog(message);
    // Each close has its own boundary, so a failure in the first still lets the second and
    // EndProgram run.
    ErrorBoundary(IgnoreError, [] { rtnCloseAll(); });
    ErrorBoundary(IgnoreError, [] { rtnCloseConnection(); });
    EndProgram(1);
}

void makeSureOfUpdateFolder()
{
    QString folder;
    CheckUpdateFolder(folder);
}

// Reads Version and UpdateAppDir of the program's settings row; false when the
// database has no settings table (nothing to test).
bool readSettingsRow()
{
    const ProgramValues &p = app().program;
    DatabaseState &db = app().db;
    QString sql = QStringLiteral("SELECT * FROM INIFile ");
    // Quotes in the name are doubled so that they cannot end the SQL text early: A'B is sent as
    // 'A''B'. With DbType 2 the query is not filtered by program.
    if (db.DbType != 2)
        sql += QStringLiteral("WHERE ProgramName = '") + QString(p.ProgramName).replace(QLatin1Char('\''), QStringLiteral("''"))
               + QStringLiteral("'");
    // Runs at most twice. The "continue" below belongs to this loop, not to the switch, and sets
    // filtered to false, so a second complaint about the ProgramName column is thrown on instead
    // of retried.
    for (bool filtered = db.DbType != 2;; filtered = false) {
        try {
            // The status test answers a server that has gone away itself.
            const ConnectionLostHandlerPause answeredHere(&WorkingDatabase());
            Recordset rs = WorkingDatabase().openRecordset(CleanSQL(sql), CursorType::Dynamic, LockType::Optimistic);
            rs.moveFirst();
            // A null Version keeps the value already held, while a null UpdateAppDir clears the
            // folder. A column whose error counts as Skipped also leaves its value unchanged, and
            // the other column is still read.
            const auto take = [&](const char *column, QString &value) {
                try {
                    const QVariant v = rs.field(QLatin1String(column));
                    if (!v.isNull())
                        value = v.toString();
                    else if (QLatin1String(column) == QLatin1String("UpdateAppDir"))
                        value.clear();
                } catch (const AppError &e) {
                    if (ClassifyStatusError(e) != StatusFault::Skipped)
                        throw;
                }
            };
            take("Version", db.DatabaseVersion);
            take("UpdateAppDir", app().settings.UpdateFolder);
            makeSureOfUpdateFolder();
            rs.close();
            return true;
        } catch (const AppError &e) {
            switch (ClassifyStatusError(e)) {
            case StatusFault::NoSettingsTable:
                // Without the table, a folder from an earlier read no longer applies.
                app().settings.UpdateFolder.clear();
                makeSureOfUpdateFolder();
                return false;
            case StatusFault::NoProgramNameColumn:
                if (!filtered)
                    throw;
                sql = QStringLiteral("SELECT * FROM INIFile ");
                continue;
            case StatusFault::InUse:
                // No break is needed here or in the next case, because endAfter does not return.
                endAfter(QStringLiteral("Database currently in use by someone else.  ") + QStringLiteral("Please try again later."));
            case StatusFault::NotAvailable:
                endAfter(QStringLiteral("Database not currently available.  ") + QLatin1Char('\n') + QStringLiteral("Your ")
                         + p.ProgramName + QStringLiteral(" Registry settings may be incorrect.  Please verify ")
                         + QStringLiteral("that the proper directory is specified for the Back End database."));
            default:
                throw;
            }
        }
    }
}

// The database window, the settings saved and the main menu shown again.
void useLocalDatabase()
{
    ShowDatabaseWindow();
    SaveINIValues();
    if (MainWindowControl *mainWindow = app().installed.mainWindow)
        mainWindow->showMainWindow();
}

// The logoff window; the program ends unless the user chose the local database.
void logoffStep()
{
    ShowLogoffWindow();
    if (app().program.MsgResponse < 0) {
        useLocalDatabase();
        return;
    }
    EndProgram(0);
}

// Lets code that knows only the DatabaseStatusTest interface, such as the update check, run the
// test.
class StatusTest : public DatabaseStatusTest
{
public:
    void testDatabaseStatus() override { TestDatabaseStatus(); }
};

}  // namespace

// Missing parts and values that are not finite count as 0, and parts after the third are ignored:
// "1.02.0000" gives 1, 2, 0 and "2.5" gives 2, 5, 0. The C locale keeps the result independent of
// the user's number format.
VersionParts ParseVersion(const QString &version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    const auto part = [&](int i) -> long {
        if (i >= parts.size())
            return 0;
        const double value = ReadNumber(parts[i], QLocale::c());
        return std::isfinite(value) ? long(std::lround(value)) : 0;
    };
    return {part(0), part(1), part(2)};
}

// Here d is the database's version and p the program's. Database 2.1.0 against program 1.9.5 is
// NewerMajor, because the minor parts count only when the major parts are equal. A lower database
// revision is accepted: 1.2.3 against 1.2.7 gives Same.
VersionStanding CompareVersions(const VersionParts &d, const VersionParts &p)
{
    if (d.major < p.major || (d.major == p.major && d.minor < p.minor))
        return VersionStanding::Older;
    if (d.major > p.major || (d.major == p.major && d.minor > p.minor))
        return VersionStanding::NewerMajor;
    if (d.revision > p.revision)
        return VersionStanding::NewerRevision;
    return VersionStanding::Same;
}

// The order of the tests matters: ItemNotFound that mentions ProgramName must be caught before the
// general ItemNotFound test, or the filtered query would never be retried without its WHERE
// clause. The description is searched too, so that errors with other numbers are still recognized
// by their text.
StatusFault ClassifyStatusError(const AppError &error)
{
    const long n = error.number();
    if (n == err::TableNotFound && mentions(error, "INIFile"))
        return StatusFault::NoSettingsTable;
    if ((n == err::TooFewParameters || n == err::ItemNotFound) && mentions(error, "ProgramName"))
        return StatusFault::NoProgramNameColumn;
    if (n == err::ItemNotFound || n == 94 || n == 3704)
        return StatusFault::Skipped;
    if (n == 3051 || n == 3000 || n == 3261 || n == 75 || mentions(error, "locked") || mentions(error, "Lock wait timeout")
        || mentions(error, "Deadlock found") || mentions(error, "Too many connections"))
        return StatusFault::InUse;
    if (n == 3024 || n == 3044 || n == 91 || mentions(error, "Could not find file") || mentions(error, "Lost connection")
        || mentions(error, "server has gone away") || mentions(error, "Can't connect") || mentions(error, "Broken pipe")
        || mentions(error, "Communication link failure") || mentions(error, "Unknown database")
        || mentions(error, "Unknown server host") || mentions(error, "Unknown MySQL server host"))
        return StatusFault::NotAvailable;
    return StatusFault::Other;
}

void TestDatabaseStatus()
{
    Guarded(QStringLiteral("TestDatabaseStatus"), [] {
        ProgramValues &p = app().program;
        rtnWriteLog(QStringLiteral("Testing Database Status..."));
        // Cleared so that a negative answer left from an earlier window is not taken for the
        // choice of the local database.
        p.MsgResponse = 0;
        if (!readSettingsRow())
            return;
        const QString &databaseVersion = app().db.DatabaseVersion;
        switch (CompareVersions(ParseVersion(databaseVersion), ParseVersion(p.ProgramVersion))) {
        case VersionStanding::Older:
            p.MessageText = QStringLiteral("Maintenance is currently being performed on the") + QStringLiteral(" Database.")
                            + QStringLiteral("\n\n") + QStringLiteral("Please try again later.  If you continue to experience ")
                            + QStringLiteral("problems, please contact Information Services.") + QStringLiteral("\n\n");
            logoffStep();
            // Reached only when the user chose the local database; otherwise logoffStep has ended
            // the program.
            return;
        case VersionStanding::NewerMajor:
        case VersionStanding::NewerRevision: {
            // Tells the updater which kind of step it is: true for database 1.3.0 against program
            // 1.2.9, false for 1.2.10 against 1.2.9.
            const bool major = CompareVersions(ParseVersion(databaseVersion), ParseVersion(p.ProgramVersion)) == VersionStanding::NewerMajor;
            p.MessageText = QStringLiteral("A new version (V") + databaseVersion + QStringLiteral(") ") + QStringLiteral(" of the ")
                            + p.ProgramTitle + QStringLiteral(" has been released.") + QStringLiteral("\n\n")
                            + QStringLiteral("This program version is V") + p.ProgramVersion + QStringLiteral(".") + QStringLiteral("\n\n");
            // The window is opened directly instead of through logoffStep, because the updater has
            // to start between the user's choice and the end of the program.
            ShowLogoffWindow();
            if (p.MsgResponse < 0) {
                useLocalDatabase();
                return;
            }
            // Debug mode skips the updater, but the program still ends.
            if (!p.DebugMode)
                if (ApplicationUpdater *updater = app().installed.applicationUpdater)
                    updater->UpdateApplication(major);
            EndProgram(0);
        }
        case VersionStanding::Same:
            // Matching versions are not enough: when this check fails, the user gets the same
            // logoff step as with an older database.
            if (ValidateMDACVersion())
                return;
            logoffStep();
            return;
        }
    });
}

void InstallDatabaseStatusTest()
{
    // Static, so the pointer stored in app() stays valid after this function returns.
    static StatusTest test;
    app().installed.databaseStatusTest = &test;
}

}  // namespace kv
