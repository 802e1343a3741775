#include "core/WorkingConnection.h"

#include "core/CatalogueFiles.h"
#include "core/ConnectionLost.h"
#include "core/ControlDatabase.h"
#include "core/DataAccess.h"
#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "core/RunLog.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/Dialogs.h"
#include "platform/Termination.h"

namespace kv {

Connection &WorkingDatabase()
{
    if (!app().db.DbConnection)
        throw objectNotSet();
    return *app().db.DbConnection;
}

namespace {

QString withoutPassword(const QString &text);

// The server of the working connection went away. The user may try again,
// go on with the local catalogue (this session only: the settings keep the
// shared database), or end the program. The driver's own words go to the log.
void askAfterLostConnection(Connection &connection, const AppError &error)
{
    ProgramValues &p = app().program;
    DatabaseState &db = app().db;
    rtnWriteLog(QStringLiteral("Database connection lost: ") + withoutPassword(error.description()));
    // Gone over to the local catalogue, which would not open either: try again or end.
    if (SqlDialectOf(connection.connectionString()) == 2) {
        p.MessageText = QStringLiteral("The local catalogue could not be opened either:") + QLatin1Char('\n')
                        + withoutPassword(error.description()) + QLatin1Char('\n')
                        + QStringLiteral("Respond 'OK' to try again, or 'CANCEL' to exit program");
        p.MsgResponse = MsgBox(p.MessageText, Msg::OkCancel | Msg::Exclamation, p.MessageTitle);
        if (p.MsgResponse == Msg::AnswerCancel)
            TerminatedByUser(2);
        return;
    }
    const QString server = ParseDBConnect(db.CurrentConnect, QStringLiteral("Server="));
    p.MessageText = QStringLiteral("The shared database%1 cannot be reached.")
                        .arg(server.isEmpty() ? QString() : QStringLiteral(" on ") + server)
                    + QLatin1Char('\n') + QStringLiteral("Try again, work with the local catalogue for now, or end the program.");
    p.MsgResponse = MsgBox(p.MessageText, Msg::YesNoCancel | Msg::Exclamation, p.MessageTitle,
                           {QStringLiteral("&Try Again"), QStringLiteral("Use &Local Catalogue"), QStringLiteral("&End Program")});
    if (p.MsgResponse == Msg::AnswerCancel)
        TerminatedByUser(2);
    if (p.MsgResponse != Msg::AnswerNo)
        return;
    // The connection opens again on the local catalogue, and the statement runs there.
    const QString local = LocalControlFile();
    db.CurrentConnect = BuildConnectionString(2, local, p.DefaultDbPassword, QString(), QString());
    db.CurrentProvider = 2;
    db.DatabasePath = local;
    SetSQLGlobals();
    connection.setConnectionString(db.CurrentConnect);
    rtnWriteLog(QStringLiteral("Working on the local catalogue ") + local);
    ShowDatabaseLabels(QStringLiteral("Using Local Database"), local);
}

// Shows the database window, when there is one.
void showDatabaseWindow()
{
    if (DatabaseChooser *chooser = app().installed.databaseChooser)
        chooser->choose();
}

bool canChooseAnotherDatabase()
{
    const DatabaseChooser *chooser = app().installed.databaseChooser;
    return chooser && chooser->canChoose();
}

// Without a database window nobody can choose another database: asking again
// would only repeat the same failure. Start-up says why, once, and ends.
[[noreturn]] void endWithoutDatabase(const QString &reason)
{
    ProgramValues &p = app().program;
    p.MessageText = reason + QLatin1Char('\n') + QStringLiteral("No other database can be chosen, so ") + p.ProgramTitle
                    + QStringLiteral(" ends.");
    rtnWriteLog(p.MessageText);
    ErrorBoundary(IgnoreError, [&] { MsgBox(p.MessageText, Msg::Critical, p.MessageTitle); });
    ErrorBoundary(IgnoreError, [] { rtnCloseAll(); });
    EndProgram(1);
}

void askForDatabase()
{
    ProgramValues &p = app().program;
    DatabaseState &db = app().db;
    while (db.DatabasePath.isEmpty()) {
        if (!canChooseAnotherDatabase())
            endWithoutDatabase(QStringLiteral("No database location has been selected."));
        showDatabaseWindow();
        if (!db.DatabasePath.isEmpty())
            break;
        p.MsgResponse = MsgBox(QStringLiteral("You have not selected a database location") + QLatin1Char('\n')
                                   + QStringLiteral("Respond 'OK' to try again or 'CANCEL' to exit program"),
                               Msg::OkCancel | Msg::Question, p.MessageTitle);
        if (p.MsgResponse == Msg::AnswerCancel)
            TerminatedByUser(2);
    }
}

// Opens DbConnection on CurrentConnect; a failure is thrown to the caller and
// leaves the connection in use as it was, so there is always one that works.
void openWorkingConnection()
{
    DatabaseState &db = app().db;
    auto connection = std::make_shared<Connection>();
    connection->setConnectionString(db.CurrentConnect);
    connection->setConnectionTimeout(30);
    connection->open();
    if (db.DbConnection)
        db.DbConnection->close();
    SetSQLGlobals();
    Connection *opened = connection.get();
    SetConnectionLostHandler(opened, [opened](const AppError &error) { askAfterLostConnection(*opened, error); });
    db.DbConnection = connection;
    LoadDatabaseInfo();
    ShowDatabaseLabels(QStringLiteral("Server Database Location:"), db.DatabasePath);
}

// A driver's error text as it may be shown: the password of the connection in
// use, should the driver repeat it, and any password key written out.
QString withoutPassword(const QString &text)
{
    QString shown = MaskSecrets(text);
    const QString &connect = app().db.CurrentConnect;
    for (const char *key : {"PWD", "Password", "Jet OLEDB:Database Password"}) {
        const QString password = connectionValue(connect, QLatin1String(key));
        if (password.size() >= 3)
            shown.replace(password, QStringLiteral("********"));
    }
    return shown;
}

}  // namespace

int rtnOpenNetworkDatabase()
{
    Guarded(QStringLiteral("modOpenControlDB:rtnOpenNetworkDatabase"), [] {
        ProgramValues &p = app().program;
        DatabaseState &db = app().db;
        rtnWriteLog(QStringLiteral("Opening Network Database..."));
        for (;;) {
            if (db.DatabasePath.isEmpty())
                askForDatabase();
            if (!canChooseAnotherDatabase()) {
                ErrorBoundary([](const AppError &error) { endWithoutDatabase(QStringLiteral("The database could not be opened: ") + withoutPassword(error.description())); },
                              [] { openWorkingConnection(); });
                break;
            }
            const long r = rtnOpenConnection();
            if (r == 0)
                break;
            if (db.CurrentConnect.isEmpty()) {
                db.DatabasePath.clear();
                continue;
            }
            MsgBox(QStringLiteral("Network Database is not available") + QLatin1Char('\n')
                       + QStringLiteral("Please supply the database connection information"),
                   Msg::Critical, p.MessageTitle);
            showDatabaseWindow();
        }
        SaveINIValues();
        if (p.ProgramFolder.toUpper() != db.DatabasePath.toUpper() && app().installed.databaseStatusTest)
            app().installed.databaseStatusTest->testDatabaseStatus();
    });
    return 0;
}

long rtnOpenConnection()
{
    long result = 0;
    ErrorBoundary(
        [&](const AppError &error) {
            ProgramValues &p = app().program;
            p.MessageText = withoutPassword(error.description()) + QLatin1Char('\n')
                            + QStringLiteral("Respond 'OK' to try again, or 'CANCEL' to exit program");
            p.MsgResponse = MsgBox(p.MessageText, Msg::OkCancel | Msg::Exclamation, p.MessageTitle);
            if (p.MsgResponse == Msg::AnswerCancel)
                TerminatedByUser(2);
            result = error.number();
        },
        [] { openWorkingConnection(); });
    return result;
}

void LoadDatabaseInfo()
{
    ErrorBoundary(IgnoreError, [] {
        Recordset rs = app().db.DbConnection->openRecordset(QStringLiteral("INIFile"), CursorType::Static, LockType::ReadOnly);
        rs.moveFirst();
        app().db.DatabaseVersion = rs.field(QStringLiteral("Version")).toString();
        rs.close();
    });
}

}  // namespace kv
