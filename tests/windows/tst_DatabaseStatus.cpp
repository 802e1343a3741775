// The status test of a database outside the program's folder and the logoff
// window: the version table, the logoff after 30 ticks (driven here, no real
// wait), "Use Local DB", and the error table with real errors of the local
// engine and of a MariaDB server (skipped without one).
#include "windows/dbadmin/DatabaseStatus.h"

#include "core/ControlDatabase.h"
#include "core/DataAccess.h"
#include "core/ProgramValues.h"
#include "core/ServerCatalogue.h"
#include "core/WorkingConnection.h"
#include "platform/Termination.h"
#include "support/TestSupport.h"
#include "windows/dbadmin/frmDatabase.h"
#include "windows/dbadmin/frmLogoff.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace kv;
using namespace kv::test;

namespace {

// Keeps only the flag of each call and updates nothing, so versionTable can compare the calls in
// order with its expected list: empty for no update, {false} for a newer revision, {true} for a
// newer major or minor version.
struct RecordingUpdater : ApplicationUpdater
{
    QList<bool> calls;
    void UpdateApplication(bool majorUpdate) override { calls << majorUpdate; }
};

// Gives the first visible top-level window of type T, or nullptr. Hidden ones are passed over,
// since a window that was closed can still be in Qt's list until it is deleted.
template <typename T>
T *openWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<T *>(w); window && window->isVisible())
            return window;
    return nullptr;
}

// Answers the modal windows the status test opens, as a user would: each
// time one of them shows, `act` gets it.
class WindowDriver : public QObject
{
public:
    // Both callbacks are optional. Without one the window is still counted, but the driver does
    // nothing to it.
    std::function<void(frmLogoff *)> onLogoff;
    std::function<void(frmDatabase *)> onDatabase;
    QStringList logoffMessages;
    // The counters count windows, not looks: one that stays visible over many timer rounds adds
    // one.
    int logoffWindows = 0;
    int databaseWindows = 0;

    WindowDriver()
    {
        // With interval 0 the timer fires whenever an event loop is running, also the inner loop
        // of a modal window. That is how the driver gets its turn while TestDatabaseStatus is
        // still waiting for an answer.
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start();
    }

private:
    void look()
    {
        // A window is handled once: it stays visible over later rounds, and without the comparison
        // with m_lastLogoff each round would count and answer it again.
        if (frmLogoff *logoff = openWindow<frmLogoff>(); logoff && logoff != m_lastLogoff) {
            m_lastLogoff = logoff;
            ++logoffWindows;
            // Read before the callback runs, because the callback may close the window.
            logoffMessages << logoff->findChild<QLabel *>(QStringLiteral("lblMessage"))->text();
            if (onLogoff)
                onLogoff(logoff);
        }
        if (frmDatabase *database = openWindow<frmDatabase>(); database && database != m_lastDatabase) {
            m_lastDatabase = database;
            ++databaseWindows;
            if (onDatabase)
                onDatabase(database);
        }
    }

    QTimer m_timer;
    // QPointer becomes null when the window is deleted, so a later window that happens to get the
    // same address still counts as new.
    QPointer<frmLogoff> m_lastLogoff;
    QPointer<frmDatabase> m_lastDatabase;
};

// Ticks the logoff window's timer `ticks` times.
void tick(frmLogoff *window, int ticks)
{
    for (int i = 0; i < ticks; ++i)
        window->tick();
}

// A program folder whose working database is a copy of its catalogue in a
// folder of its own, with the given version in its settings row.
struct SharedCopy
{
    // Members are destroyed in reverse order after the destructor's body, so the connections are
    // released first and the two folders go afterwards.
    ProgramFolder folder;
    QTemporaryDir other;
    QString file;

    // The version is written through a connection of the test's own before the program opens the
    // file. CurrentConnect must name the copy before rtnOpenConnection, which works from it.
    explicit SharedCopy(const QString &version)
    {
        file = other.filePath(QStringLiteral("Shared.cfg"));
        QFile::copy(folder.databaseFile(), file);
        auto db = Connection::openDatabase(file, false, false, QStringLiteral(";PWD=") + quoteConnectionValue(folder.password()) + QLatin1Char(';'));
        // There is no WHERE clause, so every row of INIFile in the copy gets the version. The
        // catalogue in the program folder keeps its own.
        db->executeNative(QStringLiteral("UPDATE INIFile SET Version = ?, UpdateAppDir = ?"), {version, QStringLiteral("/srv/kelvane/")});
        db.reset();
        // The version the database is measured against: 2.1.0 counts as older, 2.3.7 as a newer
        // revision, 2.4.0 as a newer minor version.
        app().program.ProgramVersion = QStringLiteral("2.3.5");
        OpenControlDatabase();
        // Type 2 is the local database file; a server connection shows up as DbType 5 in the tests
        // below.
        app().db.CurrentConnect = BuildConnectionString(2, file, folder.password(), {}, {});
        app().db.DatabasePath = file;
        rtnOpenConnection();
    }
    ~SharedCopy() { Connection::releaseSharedConnections(); }
};

// The script takes a command, start or stop, and the server's folder. The last line that start
// prints is the connection string, which is why the callers keep only that line.
QString scriptPath() { return QStringLiteral(KV_DATA_DIR "/../scripts/mariadb-test-server.sh"); }

}  // namespace

// versionParts and errorTable call ParseVersion and ClassifyStatusError directly. The others go
// through a whole program folder with an open working connection, and expect either a normal
// return or ProgramEnded. Qt Test pairs a slot with its rows by the name ending in _data, so the
// two must be renamed together.
class tst_DatabaseStatus : public QObject
{
    Q_OBJECT

private slots:
    void versionParts_data();
    void versionParts();
    void versionTable_data();
    void versionTable();
    void logoffAfterThirtyTicks();
    void closingTheLogoffWindowLogsOff();
    void useLocalDatabaseForLevelNine();
    void noSettingsTableSkipsTheTest();
    void sharedDatabaseRowOfThisProgram();
    void sharedDatabaseWithoutProgramNameColumn();
    void serverStoppedIsNotAvailable();
    void serverStoppedMidRunAsksWhatToDo();
    void errorTable_data();
    void errorTable();
};

void tst_DatabaseStatus::versionParts_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<long>("major");
    QTest::addColumn<long>("minor");
    QTest::addColumn<long>("revision");
    QTest::newRow("three parts") << "2.3.7" << 2L << 3L << 7L;
    // Leading zeros are dropped and the digits read as decimal: 0010 is 10, not the 8 an octal
    // reading would give.
    QTest::newRow("program form") << "1.02.0010" << 1L << 2L << 10L;
    // A fourth part neither becomes a part of its own nor lifts the revision: 4.9 at the end gives
    // 4, not 5.
    QTest::newRow("rounded") << "2.6.4.9" << 2L << 6L << 4L;
    QTest::newRow("missing parts") << "3" << 3L << 0L << 0L;
    // Only the dot separates parts. Reading stops at the first comma, so 2 remains as the major
    // version and the others are 0.
    QTest::newRow("other separators: major only") << "2,3,7" << 2L << 0L << 0L;
    // Text without a number gives 0.0.0 and raises no error.
    QTest::newRow("text") << "abc" << 0L << 0L << 0L;
    QTest::newRow("empty") << "" << 0L << 0L << 0L;
}

void tst_DatabaseStatus::versionParts()
{
    QFETCH(QString, version);
    QFETCH(long, major);
    QFETCH(long, minor);
    QFETCH(long, revision);
    const VersionParts parts = ParseVersion(version);
    QCOMPARE(parts.major, major);
    QCOMPARE(parts.minor, minor);
    QCOMPARE(parts.revision, revision);
}

// Against a program of version 2.3.5.
void tst_DatabaseStatus::versionTable_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("message");    // start of the logoff window's text; empty: no window
    QTest::addColumn<QList<bool>>("updates");  // the update hook's calls
    // Same major version, but minor 1 is below 3: the user is sent away and the update hook is not
    // called.
    QTest::newRow("older: maintenance") << "2.1.0" << "Maintenance is currently being performed on the Database.\n\n"
                                                      "Please try again later.  If you continue to experience problems, "
                                                      "please contact Information Services.\n\n"
                                        << QList<bool>{};
    // Only the revision is higher, 7 against 5, so the hook gets false.
    QTest::newRow("newer revision") << "2.3.7" << "A new version (V2.3.7)  of the Kelvane Circuit Desk has been released.\n\n"
                                                  "This program version is V2.3.5.\n\n"
                                    << QList<bool>{false};
    QTest::newRow("newer major") << "3.0.0" << "A new version (V3.0.0)  of the Kelvane Circuit Desk has been released.\n\n"
                                               "This program version is V2.3.5.\n\n"
                                 << QList<bool>{true};
    // A higher minor version counts as a major update too: 4 against 3 gives true although the
    // major version is 2 on both sides. The text may be short because versionTable compares only
    // the start.
    QTest::newRow("newer minor") << "2.4.0" << "A new version (V2.4.0) " << QList<bool>{true};
    QTest::newRow("same") << "2.3.5" << "" << QList<bool>{};
    // Revision 1 is below 5, yet no window opens: an older revision alone does not lock the
    // program out, unlike the older minor version in the first row.
    QTest::newRow("older revision is the same release") << "2.3.1" << "" << QList<bool>{};
}

void tst_DatabaseStatus::versionTable()
{
    QFETCH(QString, version);
    QFETCH(QString, message);
    QFETCH(QList<bool>, updates);
    SharedCopy shared(version);
    RecordingUpdater updater;
    // Registered by address, so the updater has to outlive the TestDatabaseStatus call below.
    app().installed.applicationUpdater = &updater;
    WindowDriver driver;
    driver.onLogoff = [](frmLogoff *window) { window->logoffClicked(); };
    if (message.isEmpty()) {
        TestDatabaseStatus();
        QVERIFY(shared.folder.endings.isEmpty());
        QCOMPARE(driver.logoffWindows, 0);
    } else {
        // Here the end of the program arrives as a ProgramEnded exception, while its exit code is
        // kept in folder.endings. A logoff ends with 0, an unavailable database with 1 (see
        // serverStoppedIsNotAvailable).
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, TestDatabaseStatus());
        QCOMPARE(shared.folder.endings, QList<int>{0});
        QCOMPARE(driver.logoffWindows, 1);
        QVERIFY2(driver.logoffMessages[0].startsWith(message), qPrintable(driver.logoffMessages[0]));
        QVERIFY(driver.logoffMessages[0].endsWith(QLatin1String("Kelvane Circuit Desk will terminate automatically in 30 seconds.")));
    }
    QCOMPARE(updater.calls, updates);
    QCOMPARE(app().db.DatabaseVersion, version);
    // The folder comes from UpdateAppDir in the settings row, and it is taken over whether or not
    // the logoff window opens.
    QCOMPARE(app().settings.UpdateFolder, QStringLiteral("/srv/kelvane/"));
    QVERIFY(QDir(shared.folder.file(QStringLiteral("Updates"))).exists());
}

// Nobody presses a button: after 29 ticks the window still counts down, the
// 30th logs the program off.
void tst_DatabaseStatus::logoffAfterThirtyTicks()
{
    SharedCopy shared(QStringLiteral("2.1.0"));
    WindowDriver driver;
    // Both start with values that fail the checks below, so a window that never appeared cannot
    // pass unnoticed.
    bool after29 = false;
    int progress = -1;
    // A check that fails inside this lambda returns from the lambda only; the test function itself
    // goes on.
    driver.onLogoff = [&](frmLogoff *window) {
        // The ticks may close and delete the window, so its state is asked through a guarded
        // pointer.
        QPointer<frmLogoff> watched(window);
        // 1000 ms for each tick makes 30 ticks the 30 seconds the window's text promises.
        QCOMPARE(window->timer().interval(), 1000);
        QVERIFY(window->timer().isActive());
        tick(window, 29);
        after29 = watched && watched->isVisible();
        // Taken before the last tick, while the window is still there. The bar counts
        // milliseconds: 29 ticks of 1000 give 29000.
        progress = window->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->value();
        tick(window, 1);
    };
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, TestDatabaseStatus());
    QVERIFY(after29);
    QCOMPARE(progress, 29000);
    QCOMPARE(shared.folder.endings, QList<int>{0});
    // Logging off lets go of both the working connection and the control database.
    QVERIFY(!app().db.DbConnection);
    QVERIFY(!app().db.ControlDatabase);
}

void tst_DatabaseStatus::closingTheLogoffWindowLogsOff()
{
    SharedCopy shared(QStringLiteral("2.1.0"));
    WindowDriver driver;
    // Starts as true so that the check for a hidden button fails if the callback never ran.
    bool localShown = true;
    driver.onLogoff = [&](frmLogoff *window) {
        localShown = window->findChild<QPushButton *>(QStringLiteral("cmdLocalDB"))->isVisible();
        // Closing the window without pressing a button must count as a logoff, with exit code 0,
        // and not as a way to stay in the program.
        window->close();
    };
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, TestDatabaseStatus());
    QVERIFY(!localShown);  // user level 0
    QCOMPARE(shared.folder.endings, QList<int>{0});
}

// User level 9 may go on with the local database: the database window opens
// and the program does not end.
void tst_DatabaseStatus::useLocalDatabaseForLevelNine()
{
    SharedCopy shared(QStringLiteral("2.1.0"));
    // Has to be set before the window opens, because the level decides whether cmdLocalDB is
    // visible.
    app().reports.CurrentUserLevel = 9;
    WindowDriver driver;
    driver.onLogoff = [](frmLogoff *window) {
        QVERIFY(window->findChild<QPushButton *>(QStringLiteral("cmdLocalDB"))->isVisible());
        window->localDatabaseClicked();
    };
    // The database window is modal too; TestDatabaseStatus can return only after it has been left.
    driver.onDatabase = [](frmDatabase *window) { window->leave(false); };
    TestDatabaseStatus();
    QCOMPARE(driver.logoffWindows, 1);
    QCOMPARE(driver.databaseWindows, 1);
    QCOMPARE(app().program.MsgResponse, -1);
    QVERIFY(shared.folder.endings.isEmpty());
    // Unlike after a logoff, the control database stays open for the session that goes on.
    QVERIFY(app().db.ControlDatabase);
}

void tst_DatabaseStatus::noSettingsTableSkipsTheTest()
{
    SharedCopy shared(QStringLiteral("2.1.0"));
    WorkingDatabase().executeNative(QStringLiteral("DROP TABLE INIFile"));
    // An old value shows that the setting is emptied when there is no settings row to read, and
    // not merely left alone.
    app().settings.UpdateFolder = QStringLiteral("/old/");
    WindowDriver driver;
    TestDatabaseStatus();
    QCOMPARE(driver.logoffWindows, 0);
    QVERIFY(shared.folder.dialogs().shown.isEmpty());
    QVERIFY(app().settings.UpdateFolder.isEmpty());
    QVERIFY(QDir(shared.folder.file(QStringLiteral("Updates"))).exists());
}

// Two programs share the database: the row of this program decides.
void tst_DatabaseStatus::sharedDatabaseRowOfThisProgram()
{
    KV_REQUIRE_MARIADB();
    ServerDatabase server;
    auto db = server.open();
    // If this row were read, DatabaseVersion would be 9.0.0 and not the 1.00.0000 expected below.
    db->executeNative(QStringLiteral("INSERT INTO INIFile (ID, ProgramName, Version) VALUES (2, 'Other', '9.0.0')"));
    ProgramFolder folder;
    OpenControlDatabase();
    app().db.CurrentConnect = server.connectString();
    QCOMPARE(rtnOpenConnection(), 0L);
    QCOMPARE(app().db.DbType, 5);
    WindowDriver driver;
    TestDatabaseStatus();
    QCOMPARE(driver.logoffWindows, 0);
    QCOMPARE(app().db.DatabaseVersion, QStringLiteral("1.00.0000"));
    QVERIFY(folder.endings.isEmpty());
}

// A shared database without the ProgramName column is read without the filter.
void tst_DatabaseStatus::sharedDatabaseWithoutProgramNameColumn()
{
    KV_REQUIRE_MARIADB();
    ServerDatabase server;
    auto db = server.open();
    db->executeNative(QStringLiteral("ALTER TABLE INIFile DROP COLUMN ProgramName"));
    // Differs from the 1.00.0000 a new catalogue holds, so the check of DatabaseVersion proves
    // that the row was really read after the filter was given up.
    db->executeNative(QStringLiteral("UPDATE INIFile SET Version = '0.9.0'"));
    ProgramFolder folder;
    OpenControlDatabase();
    app().db.CurrentConnect = server.connectString();
    QCOMPARE(rtnOpenConnection(), 0L);
    WindowDriver driver;
    driver.onLogoff = [](frmLogoff *window) { window->logoffClicked(); };
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, TestDatabaseStatus());
    QCOMPARE(driver.logoffWindows, 1);
    QVERIFY(driver.logoffMessages[0].startsWith(QLatin1String("Maintenance")));
    QCOMPARE(app().db.DatabaseVersion, QStringLiteral("0.9.0"));
}

// The server stops while the program runs: the status test says the database
// is not available and ends the program; nothing crashes.
void tst_DatabaseStatus::serverStoppedIsNotAvailable()
{
    KV_REQUIRE_MARIADB();
    // This test needs a server of its own, because it stops it.
    QTemporaryDir serverDir;
    QProcess start;
    start.start(QStringLiteral("bash"), {scriptPath(), QStringLiteral("start"), serverDir.path()});
    QVERIFY(start.waitForFinished(120000));
    QCOMPARE(start.exitCode(), 0);
    const QString connect = QString::fromUtf8(start.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')).last();
    // A failing check returns early, and the guard then still stops the server. In a full run stop
    // is called twice. Being declared after serverDir, the guard runs before that folder is
    // removed.
    const auto stop = qScopeGuard([&] { QProcess::execute(QStringLiteral("bash"), {scriptPath(), QStringLiteral("stop"), serverDir.path()}); });
    {
        // The inner block drops the administration connection before the server is stopped.
        auto admin = OpenServerDatabase(connect);
        CreateServerCatalogue(*admin, QStringLiteral(KV_DATA_DIR));
    }
    ProgramFolder folder;
    OpenControlDatabase();
    app().db.CurrentConnect = connect;
    // The connection must be open before the stop: the case tested is a lost connection, not a
    // failed attempt to connect.
    QCOMPARE(rtnOpenConnection(), 0L);
    QCOMPARE(QProcess::execute(QStringLiteral("bash"), {scriptPath(), QStringLiteral("stop"), serverDir.path()}), 0);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, TestDatabaseStatus());
    QCOMPARE(folder.endings, QList<int>{1});
    QStringList shown;
    for (const MessageRequest &m : std::as_const(folder.dialogs().shown))
        shown << m.text;
    QVERIFY2(folder.dialogs().shown.size() == 1, qPrintable(shown.join(QStringLiteral(" | "))));
    QCOMPARE(folder.dialogs().shown[0].text,
             QStringLiteral("Database not currently available.  \nYour Kelvane Registry settings may be incorrect.  Please verify "
                            "that the proper directory is specified for the Back End database."));
    QCOMPARE(folder.dialogs().shown[0].icon(), Msg::Exclamation);
    QVERIFY(!folder.dialogs().shown[0].text.contains(connectionValue(connect, QStringLiteral("PWD"))));
}

// The server stops while the program works on it: the next query says so in
// plain words and offers to try again, to go on with the local catalogue, or to
// end. Try Again (the server is back) runs the query again on a new connection;
// the local catalogue runs it there, this session only; End ends the program.
// Neither the password nor the driver's text is shown; the log keeps the latter.
void tst_DatabaseStatus::serverStoppedMidRunAsksWhatToDo()
{
    KV_REQUIRE_MARIADB();
    QTemporaryDir serverDir;
    // Gives the last line of the script's output, which for start is the connection string. That
    // string is used again after each restart, so the test relies on the same folder bringing the
    // server back at the same place with its data.
    const auto run = [&](const char *command) {
        QProcess script;
        script.start(QStringLiteral("bash"), {scriptPath(), QLatin1String(command), serverDir.path()});
        script.waitForFinished(120000);
        return QString::fromUtf8(script.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')).last();
    };
    const QString connect = run("start");
    const auto stop = qScopeGuard([&] { run("stop"); });
    CreateServerCatalogue(*OpenServerDatabase(connect), QStringLiteral(KV_DATA_DIR));
    ProgramFolder folder;
    OpenControlDatabase();
    app().db.CurrentConnect = connect;
    QCOMPARE(rtnOpenConnection(), 0L);

    // The user answers OK once the server is back.
    struct ServerBack : ScriptedDialogs
    {
        std::function<void()> restart;
        int message(const MessageRequest &request) override
        {
            // Only the three-button question brings the server back, and before the answer is
            // given, so that the retry already finds it running. Other messages leave it alone.
            if (request.buttons() == Msg::YesNoCancel && restart)
                restart();
            return ScriptedDialogs::message(request);
        }
    };
    // setDialogs takes ownership. The raw pointer is kept to set answers and read the shown
    // messages, and is good only while these dialogs stay installed.
    auto dialogs = std::make_unique<ServerBack>();
    ServerBack *answers = dialogs.get();
    answers->restart = [&] { run("start"); };
    setDialogs(std::move(dialogs));

    run("stop");
    const QString sql = QStringLiteral("SELECT COUNT(*) AS n FROM Resistors");
    answers->answers = {Msg::AnswerYes};
    // The caller gets its result as if nothing had happened. The local catalogue holds 193
    // resistors as well, so the number alone does not tell where the query ran; the connection
    // checks further down do.
    QCOMPARE(WorkingDatabase().openRecordset(sql).field(0).toInt(), 193);
    QCOMPARE(answers->shown.size(), 1);
    const MessageRequest asked = answers->shown[0];
    QCOMPARE(asked.text, QStringLiteral("The shared database on localhost cannot be reached.\n"
                                        "Try again, work with the local catalogue for now, or end the program."));
    QCOMPARE(asked.buttons(), Msg::YesNoCancel);
    // The texts follow the order Yes, No, Cancel, so AnswerYes tries again, AnswerNo takes the
    // local catalogue and AnswerCancel ends the program.
    QCOMPARE(asked.buttonTexts, (QStringList{"&Try Again", "Use &Local Catalogue", "&End Program"}));
    QVERIFY(folder.endings.isEmpty());
    QVERIFY(readText(folder.file(QStringLiteral("Kelvane.log"))).contains(QLatin1String("Database connection lost: ")));

    // The local catalogue: the same query runs there; the settings keep the server.
    const QString stored = folder.open()->openRecordset(QStringLiteral("INIFile")).field(QStringLiteral("dbConnect")).toString();
    run("stop");
    // Without a restart function the server stays down, so the answer must come from the local
    // catalogue.
    answers->restart = {};
    answers->answers = {Msg::AnswerNo};
    QCOMPARE(WorkingDatabase().openRecordset(sql).field(0).toInt(), 193);
    // The list keeps growing over the whole test: one question for each lost connection, this
    // being the second.
    QCOMPARE(answers->shown.size(), 2);
    QCOMPARE(connectionValue(app().db.CurrentConnect, QStringLiteral("Data Source")), LocalControlFile());
    QCOMPARE(WorkingDatabase().connectionString(), app().db.CurrentConnect);
    QCOMPARE(app().db.DbType, 2);
    QCOMPARE(folder.open()->openRecordset(QStringLiteral("INIFile")).field(QStringLiteral("dbConnect")).toString(), stored);
    QVERIFY(folder.endings.isEmpty());

    // End: the server is down again and the user ends the program.
    run("start");
    // The local choice has replaced CurrentConnect, so the server's string is put back before
    // connecting again.
    app().db.CurrentConnect = connect;
    QCOMPARE(rtnOpenConnection(), 0L);
    run("stop");
    answers->answers = {Msg::AnswerCancel};
    // The exception leaves from inside openRecordset, so code that runs a query must be ready to
    // be unwound there.
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, WorkingDatabase().openRecordset(sql));
    QCOMPARE(answers->shown[2].buttons(), Msg::YesNoCancel);
    QCOMPARE(folder.endings.size(), 1);
}

// Errors as the engines report them, and what the status test makes of them.
void tst_DatabaseStatus::errorTable_data()
{
    QTest::addColumn<long>("number");
    QTest::addColumn<QString>("text");
    // The fault travels as an int, so StatusFault needs no registration as a test data type; a
    // mismatch is reported as two numbers.
    QTest::addColumn<int>("fault");
    const auto row = [](const char *name, long number, const char *text, StatusFault fault) {
        QTest::newRow(name) << number << QString::fromUtf8(text) << int(fault);
    };
    row("no settings table", err::TableNotFound,
        "The database engine cannot find the input table or query 'INIFile'. Make sure it exists and that its name is spelled correctly.",
        StatusFault::NoSettingsTable);
    row("no ProgramName column", err::TooFewParameters, "Too few parameters. Unknown column 'ProgramName'.", StatusFault::NoProgramNameColumn);
    // A missing column in the row only skips the test, whereas a failing filter on ProgramName has
    // a result of its own.
    row("missing column", err::ItemNotFound, "Item 'Version' cannot be found in the collection", StatusFault::Skipped);
    row("Null", 94, "Invalid use of Null", StatusFault::Skipped);
    row("file locked", 3051, "The file is already in use.", StatusFault::InUse);
    // The same number as for the missing file below; only the text separates a locked file from
    // one that is gone.
    row("local file locked", err::ProviderFailure, "The database file is locked by another user: database is locked", StatusFault::InUse);
    row("server lock wait", -2147217900, "[ma-3.1.15][10.11]Lock wait timeout exceeded; try restarting transaction", StatusFault::InUse);
    row("path not found", 3044, "Not a valid path.", StatusFault::NotAvailable);
    row("local file gone", err::ProviderFailure, "Could not find file '/x/Kelvane.cfg'.", StatusFault::NotAvailable);
    row("server gone", -2147217900, "[ma-3.1.15]Lost connection to server during query in query: SELECT * FROM INIFile",
        StatusFault::NotAvailable);
    // The driver puts the query into its text, so ProgramName occurs here too. It must still count
    // as a lost server and not as a missing column.
    row("server stopped under an open connection", -2147217900,
        "[ma-3.1.15][10.11.19-MariaDB-0+deb12u1]Write error: Broken pipe (32) in query: SELECT * FROM INIFile WHERE ProgramName = 'Kelvane'",
        StatusFault::NotAvailable);
    // Shares its number with the three server rows above, and names INIFile without the table
    // being missing. Neither the number nor the table name may decide alone.
    row("other, naming the settings table", -2147217900, "You have an error in your SQL syntax in query: SELECT * FROM INIFile",
        StatusFault::Other);
}

void tst_DatabaseStatus::errorTable()
{
    QFETCH(long, number);
    QFETCH(QString, text);
    QFETCH(int, fault);
    QCOMPARE(int(ClassifyStatusError(AppError(number, text))), fault);
}

// Creates the QApplication that the windows and the driver's timer need, then runs the slots. The
// moc file is included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_DatabaseStatus)
#include "tst_DatabaseStatus.moc"
