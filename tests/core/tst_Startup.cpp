// Start-up values, the working connection and the way out of the program.
#include "BuildSettings.h"
#include "core/ControlDatabase.h"
#include "core/DataAccess.h"
#include "core/RunLog.h"
#include "core/Startup.h"
#include "core/WorkingConnection.h"
#include "support/TestSupport.h"

#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace kv;
using namespace kv::test;

namespace {

// The database window, scripted: each time it is shown it counts and runs `chosen`.
struct ScriptedChooser : DatabaseChooser
{
    // The parameters have the same names as the members: inside the brackets they mean the
    // parameters, outside them the members. With `able` false the object stands for a window that
    // is there but cannot offer a choice.
    explicit ScriptedChooser(std::function<void()> chosen, bool able = true) : chosen(std::move(chosen)), able(able) {}
    bool canChoose() const override { return able; }
    void choose() override
    {
        // Counted before the script runs, so that a script can ask which showing it is in:
        // `windows` is 1 during the first. databaseWindowAskedUntilChosen depends on this order.
        ++windows;
        chosen();
    }

    std::function<void()> chosen;
    bool able;
    int windows = 0;
};

// A program folder holding the built program and its control database.
void installProgram(const QString &folder)
{
    // The folder comes from the build as a macro. The program and its database must have been
    // built there before these tests run, or the copies fail.
    const QString build = QStringLiteral(KV_BUILD_DIR);
    QDir().mkpath(folder);
    QVERIFY(QFile::copy(build + QStringLiteral("/Kelvane"), folder + QStringLiteral("/Kelvane")));
    // Read and run for everyone, write for the owner only: folderTheUserCannotWrite starts this
    // copy as a user who does not own it.
    QFile::setPermissions(folder + QStringLiteral("/Kelvane"), QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner | QFile::ReadGroup
                                                                   | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QVERIFY(QFile::copy(build + QStringLiteral("/Kelvane.cfg"), folder + QStringLiteral("/Kelvane.cfg")));
}

// The user's own folders (configuration, data, runtime) under `home`.
void prepareHome(const QString &home, uint user, uint group)
{
    // The empty entry is `home` itself, so it gets the same treatment as its subfolders. Access is
    // for the owner alone, as the runtime folder of a user is required to be.
    for (const char *sub : {"", "/config", "/data", "/runtime"}) {
        const QString path = home + QLatin1String(sub);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Giving a folder to another user needs the superuser. A failure is only reported as a
        // warning; with the caller's own ids, as in an ordinary run, nothing changes.
        if (::chown(QFile::encodeName(path).constData(), user, group) != 0)
            qWarning("chown %s failed", qPrintable(path));
    }
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Runs the built program in `folder` until its main menu has painted (it then
// ends by itself); `password` is the program's database password when given.
// The exit code, or -1 when it did not end (a message box waiting).
int runToMainMenu(const QString &folder, const QString &home, const QString &password = {}, const QStringList &runAs = {},
                  QByteArray *errors = nullptr)
{
    // An existing runtime folder means the home was prepared before and is left alone. This lets a
    // test prepare it for another user first, and lets two runs share one home and thus one
    // registry file.
    if (!QFileInfo::exists(home + QStringLiteral("/runtime")))
        prepareHome(home, ::geteuid(), ::getegid());
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A password set in the tester's own environment would override the built-in one and change
    // the result, so it is removed before the test's own, if any, is put in.
    env.remove(QStringLiteral("KELVANE_DB_PASSWORD"));
    if (!password.isEmpty())
        env.insert(QStringLiteral("KELVANE_DB_PASSWORD"), password);
    // Draws without a screen, so the test also runs where no display exists.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("KELVANE_BENCH_STARTUP"), QStringLiteral("1"));  // ends once the main menu has painted
    run.setProcessEnvironment(env);
    // Without a buffer the program's error text goes straight to the test's own output, where it
    // helps to explain a failure. With one it stays in the process object, to be collected after
    // the end.
    if (!errors)
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString program = folder + QStringLiteral("/Kelvane");
    if (runAs.isEmpty())
        run.start(program, {});
    else
        run.start(runAs.first(), runAs.mid(1) << program);
    const bool ended = run.waitForFinished(30000);
    if (!ended) {
        // After 30 seconds the program is taken to be waiting. It is killed and waited for, so
        // that no process still uses the folder when the caller removes it.
        run.kill();
        run.waitForFinished();
    }
    if (errors)
        *errors = run.readAllStandardError();
    // A crash gives -1 just as a timeout does, so a result of 0 or more means that the program
    // ended by itself.
    return ended && run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
}

}  // namespace

// Two kinds of test stand here. The first kind calls the start-up functions inside the test
// process, mostly with a ProgramFolder, scripted dialogs and the ProgramEnded exception in place
// of a real exit; there OpenControlDatabase has to come before rtnOpenNetworkDatabase. The second
// kind copies the built program into a temporary folder, runs it as a process of its own and
// judges it by exit code, output, run log and stored settings.
class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void programValues()
    {
        ProgramFolder folder(false);
        QDir().mkpath(folder.file(QStringLiteral("Apps/Tools")));
        const QString program = folder.file(QStringLiteral("Apps/Tools/Kelvane"));
        // The content does not matter; the file only has to exist and have a time, since the
        // program's date is taken from it.
        writeText(program, QStringLiteral("#!"));
        QFile f(program);
        f.open(QIODevice::ReadWrite);
        // The file must be open for its time to be set. 4 March 2026 is chosen so that month and
        // day differ: the expected "03/04/2026" shows that the month comes first.
        f.setFileTime(QDateTime(QDate(2026, 3, 4), QTime(9, 30)), QFileDevice::FileModificationTime);
        f.close();
        SetProgramGlobals(program);
        const ProgramValues &p = app().program;
        QCOMPARE(p.ProgramFolder, folder.file(QStringLiteral("Apps/Tools/")));  // case kept, one "/"
        QCOMPARE(p.ProgramName, QStringLiteral("Kelvane"));
        QCOMPARE(p.ProgramTitle, QStringLiteral("Kelvane Circuit Desk"));
        // The minor number is filled with zeros to two digits and the revision to four, so 1, 2
        // and 3 would give "1.02.0003".
        QCOMPARE(p.ProgramVersion, QStringLiteral("%1.%2.%3")
                                       .arg(build::VersionMajor)
                                       .arg(build::VersionMinor, 2, 10, QLatin1Char('0'))
                                       .arg(build::VersionRevision, 4, 10, QLatin1Char('0')));
        QCOMPARE(p.ProgramDate, QStringLiteral("03/04/2026"));
        QVERIFY(!p.DebugMode);

        // No file exists at this path, and that alone turns DebugMode on; with the file above it
        // was off.
        SetProgramGlobals(folder.file(QStringLiteral("missing/Kelvane")));
        QVERIFY(app().program.DebugMode);
    }

    void companyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("splash");
        // The short name is the text up to the first blank, and the lines are the parts between
        // semicolons without outer blanks. The splash text only turns each ";" into " *" and keeps
        // all other blanks, so "Instruments ;  Circuit" becomes "Instruments  *  Circuit".
        QTest::newRow("three parts") << "Kelvane Instruments ;  Circuit tools; help@example.com "
                                     << "Kelvane" << QStringList{"Kelvane Instruments", "Circuit tools", "help@example.com"}
                                     << "Kelvane Instruments  *  Circuit tools * help@example.com ";
        QTest::newRow("no semicolon") << "Kelvane Instruments" << "Kelvane" << QStringList{"Kelvane Instruments"} << "Kelvane Instruments";
        // There is no blank to end the short name, so it keeps the semicolon. The empty part after
        // the semicolon gives no second line.
        QTest::newRow("closing semicolon") << "Kelvane;" << "Kelvane;" << QStringList{"Kelvane"} << "Kelvane *";
    }

    void companyText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shortName);
        QFETCH(QStringList, lines);
        QFETCH(QString, splash);
        SetCompanyInfo(text);
        QCOMPARE(app().program.CompanyShortName, shortName);
        QCOMPARE(app().program.CompanyLines, lines);
        // Company lines are counted from 1. A number past the last line gives empty text, so a
        // caller need not check the count.
        QCOMPARE(CompanyLine(1), lines.first());
        QCOMPARE(CompanyLine(9), QString());
        QCOMPARE(SplashCompanyText(text), splash);
    }

    void configFileName()
    {
        ProgramFolder folder(false);
        // With neither file present the answer is still a name, the .mdb one. The function chooses
        // a name and doesn't promise that the file exists.
        QCOMPARE(ChooseConfigFileName(folder.path(), QStringLiteral("Kelvane")), QStringLiteral("Kelvane.mdb"));
        writeText(folder.file(QStringLiteral("Kelvane.mdb")), {});
        QCOMPARE(ChooseConfigFileName(folder.path(), QStringLiteral("Kelvane")), QStringLiteral("Kelvane.mdb"));
        // Now both kinds are present and .cfg wins. It is found in spite of its capitals, but the
        // name returned is built from the program's name and not from the spelling on disk.
        writeText(folder.file(QStringLiteral("KELVANE.CFG")), {});
        QCOMPARE(ChooseConfigFileName(folder.path(), QStringLiteral("Kelvane")), QStringLiteral("Kelvane.cfg"));
    }

    void passwordSetting()
    {
        qunsetenv("KELVANE_DB_PASSWORD");
        // Without the variable the password built into the program is used; when set, the variable
        // takes precedence.
        QCOMPARE(ConfiguredDbPassword(), QString::fromUtf8(build::DefaultDbPassword));
        qputenv("KELVANE_DB_PASSWORD", "from-environment");
        QCOMPARE(ConfiguredDbPassword(), QStringLiteral("from-environment"));
        // The variable belongs to the whole test process and would otherwise change the password
        // that later tests see.
        qunsetenv("KELVANE_DB_PASSWORD");
    }

    void workingConnectionOnTheLocalFile()
    {
        ProgramFolder folder;
        struct CountingStatusTest : DatabaseStatusTest
        {
            int statusTests = 0;
            void testDatabaseStatus() override { ++statusTests; }
        } statusTest;
        app().installed.databaseStatusTest = &statusTest;
        QCOMPARE(OpenControlDatabase(), 0);
        // Works on what OpenControlDatabase left in app().db. The stored connection is empty in a
        // new folder, so this opens the default, the control database itself.
        QCOMPARE(rtnOpenNetworkDatabase(), 0);
        QVERIFY(app().db.DbConnection && app().db.DbConnection->isOpen());
        QCOMPARE(app().db.DatabaseVersion, QStringLiteral("1.00.0000"));
        QCOMPARE(app().databaseLabels.kind, QStringLiteral("Using Local Database"));
        QCOMPARE(app().databaseLabels.location, folder.databaseFile());
        // DatabasePath is the folder, while the label above shows the full file name.
        QCOMPARE(app().db.DatabasePath, folder.path());
        QCOMPARE(statusTest.statusTests, 0);  // the database lies in the program's folder
        QVERIFY(folder.dialogs().shown.isEmpty());
    }

    // Without a database window nobody can choose another database: start-up
    // says why once and ends, instead of asking again and again.
    void noDatabaseWindowEndsOnce_data()
    {
        QTest::addColumn<bool>("withWindow");
        QTest::newRow("no database window") << false;
        QTest::newRow("a window that cannot choose") << true;
    }

    void noDatabaseWindowEndsOnce()
    {
        QFETCH(bool, withWindow);
        ProgramFolder folder;
        // With every provider marked as supported the start does not settle on the default
        // database by itself; somebody has to choose.
        folder.open()->executeNative(QStringLiteral("UPDATE DataProviders SET IsSupported = 1"));
        QCOMPARE(OpenControlDatabase(), 0);
        ScriptedChooser chooser([] {}, false);
        // Without a window the pointer stays unset. Both rows must end alike: having no window and
        // having one whose canChoose() is false are treated the same.
        if (withWindow)
            app().installed.databaseChooser = &chooser;
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, rtnOpenNetworkDatabase());
        QCOMPARE(chooser.windows, 0);
        QCOMPARE(folder.dialogs().shown.size(), 1);
        QCOMPARE(folder.dialogs().shown[0].text, QStringLiteral("No database location has been selected.\n"
                                                                "No other database can be chosen, so Kelvane Circuit Desk ends."));
        QCOMPARE(folder.dialogs().shown[0].style, Msg::Critical);
        // The program ends once, with status 1, which tells a failed start from the status 0 of an
        // ordinary exit.
        QCOMPARE(folder.endings, QList<int>{1});
    }

    void unopenableDatabaseEndsOnce_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "gone.cfg" << "pw" << "Could not find file";
        QTest::newRow("another password") << "other.cfg" << "not-its-password" << "Not a valid password";
    }

    void unopenableDatabaseEndsOnce()
    {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QFETCH(QString, reason);
        ProgramFolder folder;
        // The copy has the folder's own password, so the second row, which gives another one,
        // fails on the password and not on a missing file. The first row names gone.cfg, which is
        // never created.
        QFile::copy(folder.databaseFile(), folder.file(QStringLiteral("other.cfg")));
        folder.open()->executeNative(QStringLiteral("UPDATE INIFile SET ProviderIndex = 2, dbConnect = ?"),
                                     {BuildConnectionString(2, folder.file(file), password, {}, {})});
        QCOMPARE(OpenControlDatabase(), 0);
        folder.dialogs().otherwise = Msg::AnswerOk;  // an OK would try again; there is nothing to try
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, rtnOpenNetworkDatabase());
        QCOMPARE(folder.dialogs().shown.size(), 1);
        const QString text = folder.dialogs().shown[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("The database could not be opened: ")) && text.contains(reason), qPrintable(text));
        // The connection string holds the password, so the message must not simply repeat that
        // string.
        QVERIFY(!text.contains(password));
        QCOMPARE(folder.endings, QList<int>{1});
        QVERIFY(!app().db.ControlDatabase);  // everything was closed
    }

    // The stored connection to the control database follows its folder and its
    // current password: the settings row holds the file's bare name, no password.
    void storedControlDatabaseFollowsTheFolder_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("isTheControlDatabase");
        QTest::newRow("bare file name") << BuildConnectionString(2, QStringLiteral("Kelvane.cfg"), {}, {}, {}) << true;
        // File names are compared without regard to case, so this still means the control
        // database.
        QTest::newRow("bare name in another case") << BuildConnectionString(2, QStringLiteral("KELVANE.CFG"), {}, {}, {}) << true;
        // The old row needs the full path of a folder that exists only once the test runs. Empty
        // text stands for it here, and the test builds the real string.
        QTest::newRow("older row: this file with an old password") << QString() << true;
        // The same file name in another folder is another database. Only a bare name, or the full
        // path of this very file, is taken for the control database.
        QTest::newRow("another access file is kept") << BuildConnectionString(2, QStringLiteral("/srv/share/Kelvane.cfg"), QString(), {}, {})
                                                    << false;
        QTest::newRow("odbc is kept") << "DRIVER=MariaDB Unicode;SERVER=db1;DATABASE=kel;UID=u;OPTION=165932" << false;
    }

    void storedControlDatabaseFollowsTheFolder()
    {
        QFETCH(QString, stored);
        QFETCH(bool, isTheControlDatabase);
        ProgramFolder folder;
        if (stored.isEmpty())
            stored = BuildConnectionString(2, folder.databaseFile(), QStringLiteral("an-old-password"), {}, {});
        // For the control database the file's present path and present password replace whatever
        // was stored, even an old password. Any other connection comes back unchanged.
        QCOMPARE(WorkingConnectString(stored), isTheControlDatabase ? BuildConnectionString(2, folder.databaseFile(), folder.password(), {}, {})
                                                                    : stored);
        const QString working = WorkingConnectString(stored);
        // The way back to the stored form leaves out folder and password, so the row stays valid
        // when the folder is moved or the password changes. The other rows hold no password and
        // come back as they were.
        QCOMPARE(StoredConnectString(working),
                 isTheControlDatabase ? QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=Kelvane.cfg;Mode=ReadWrite")
                                      : stored);
    }

    // A start after the file's password was changed (and set as the program's
    // database password) opens the same file with the new password.
    void startAfterAPasswordChange()
    {
        ProgramFolder folder;
        QCOMPARE(OpenControlDatabase(), 0);
        QCOMPARE(rtnOpenNetworkDatabase(), 0);
        // Everything is closed before the file gets its new password, because a connection opened
        // with the old one could not go on working with it.
        rtnCloseAll();
        rtnCloseConnection();
        // Quote, backslash, semicolon and brace all have a meaning in connection strings. A
        // password that holds them must be quoted properly to come through whole.
        const QString fresh = QStringLiteral("new \"pass\\word;x}");
        Connection::rekeyDatabase(folder.databaseFile(), folder.password(), fresh);

        // Empty records stand for a new process. The settings row still holds the connection
        // stored by the first start, so this start must join it with the new password.
        app().db = DatabaseState{};
        app().settings = SettingsRecord{};
        app().program.DefaultDbPassword = fresh;
        QCOMPARE(OpenControlDatabase(), 0);
        QCOMPARE(rtnOpenNetworkDatabase(), 0);
        QVERIFY(folder.dialogs().shown.isEmpty());
        QVERIFY(app().db.DbConnection && app().db.DbConnection->isOpen());
        QCOMPARE(app().db.DatabasePath, folder.path());
        QCOMPARE(app().db.CurrentConnect, BuildConnectionString(2, folder.databaseFile(), fresh, {}, {}));
        QVERIFY(folder.endings.isEmpty());
    }

    void databaseWindowAskedUntilChosen()
    {
        ProgramFolder folder;
        folder.open()->executeNative(QStringLiteral("UPDATE DataProviders SET IsSupported = 1"));
        QCOMPARE(OpenControlDatabase(), 0);
        // The first showing chooses nothing, which brings up the question; OK leads to the second,
        // where the script fills in the connection as the real window would.
        ScriptedChooser chooser([&] {
            if (chooser.windows == 2) {  // chosen the second time
                app().db.CurrentConnect = folder.connectString();
                app().db.DatabasePath = folder.databaseFile();
            }
        });
        app().installed.databaseChooser = &chooser;
        // One answer is enough: the question comes only after the first window, since the second
        // one ends the asking.
        folder.dialogs().answers = {Msg::AnswerOk};
        QCOMPARE(rtnOpenNetworkDatabase(), 0);
        QCOMPARE(chooser.windows, 2);
        QCOMPARE(folder.dialogs().shown.size(), 1);
        QCOMPARE(folder.dialogs().shown[0].text,
                 QStringLiteral("You have not selected a database location\nRespond 'OK' to try again or 'CANCEL' to exit program"));
        QCOMPARE(folder.dialogs().shown[0].style, Msg::OkCancel | Msg::Question);
        QVERIFY(app().db.DbConnection->isOpen());
    }

    void failedConnectionAsksToRetry()
    {
        ProgramFolder folder;
        QCOMPARE(OpenControlDatabase(), 0);
        app().program.MessageTitle = QStringLiteral("Init");
        app().db.CurrentConnect = folder.connectString(QStringLiteral("gone.cfg"));
        folder.dialogs().answers = {Msg::AnswerOk};
        // OK does not make this function try again itself. It returns the error, and the caller
        // decides on the next attempt; that is why only one question was shown.
        QCOMPARE(rtnOpenConnection(), err::ProviderFailure);
        const MessageRequest asked = folder.dialogs().shown.value(0);
        QVERIFY(asked.text.endsWith(QStringLiteral("\nRespond 'OK' to try again, or 'CANCEL' to exit program")));
        QCOMPARE(asked.style, Msg::OkCancel | Msg::Exclamation);
        QCOMPARE(asked.title, QStringLiteral("Init"));
        // Cancel ends the program as the user asked.
        folder.dialogs().answers = {Msg::AnswerCancel};
        // Cancel first shows a closing message, checked below, and then ends the program by the
        // exception.
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, rtnOpenConnection());
        QCOMPARE(folder.dialogs().shown.last().text, QStringLiteral("Program terminated by user"));
    }

    void unavailableNetworkDatabase()
    {
        ProgramFolder folder;
        QCOMPARE(OpenControlDatabase(), 0);
        // The connection is changed in memory after opening, so the file that is missing is the
        // working database and the control database stays open.
        app().db.CurrentConnect = folder.connectString(QStringLiteral("gone.cfg"));
        app().db.DatabasePath = folder.file(QStringLiteral("gone.cfg"));
        ScriptedChooser chooser([&] { app().db.CurrentConnect = folder.connectString(); });
        app().installed.databaseChooser = &chooser;
        // Only the first box asks a question and needs an OK. The second merely announces the
        // database window, whose script then supplies a connection that works.
        folder.dialogs().answers = {Msg::AnswerOk};
        QCOMPARE(rtnOpenNetworkDatabase(), 0);
        QCOMPARE(folder.dialogs().shown.size(), 2);
        QCOMPARE(folder.dialogs().shown[1].text,
                 QStringLiteral("Network Database is not available\nPlease supply the database connection information"));
        QCOMPARE(folder.dialogs().shown[1].style, Msg::Critical);
    }

    void programExitClosesEverything()
    {
        ProgramFolder folder;
        QCOMPARE(OpenControlDatabase(), 0);
        // Opening the control database also opened the run log. Checked here so that finding it
        // closed after ProgramExit means something.
        QVERIFY(app().log.file);
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, ProgramExit());
        QCOMPARE(folder.endings, QList<int>{0});
        QVERIFY(!app().log.file);
        QVERIFY(!app().db.ControlDatabase);
    }

    // The built program, started beside a copy of the control database, writes its run log.
    void programRunWritesItsLog()
    {
        QTemporaryDir dir;
        installProgram(dir.path());
        QTemporaryDir home;
        QCOMPARE(runToMainMenu(dir.path(), home.path()), 0);
        // The log is written with "\r\n" line ends. Its first four lines have fixed places, so
        // they are checked by index; later entries are only looked for.
        const QStringList lines = readText(dir.filePath(QStringLiteral("Kelvane.log"))).split(QStringLiteral("\r\n"));
        QVERIFY(lines[0].startsWith(QStringLiteral("Program: Kelvane; Version: ")));
        QVERIFY(lines[1].startsWith(QStringLiteral("OS: ")));
        QCOMPARE(lines[2], QStringLiteral("Log File: '%1/Kelvane.log'").arg(dir.path()));
        QCOMPARE(lines[3], QStringLiteral("Examining Error File: '%1/Kelvane.log'").arg(dir.path()));
        // The single-instance socket is gone with the program.
        QCOMPARE(QDir(home.filePath(QStringLiteral("runtime"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList());
        QVERIFY(lines.contains(QStringLiteral("Log started: ") + QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))));
        const QString log = lines.join(QLatin1Char('\n'));
        // Each entry marks a stage from splash screen to main menu. A missing one is named in the
        // failure, since the entry itself is the message; their order is not checked.
        for (const char *entry : {"Form Loaded: SplashScreen: ", "Opening Control Database: ", "Product Family: KCD: ",
                                  "Control Database Opened Successfully: ", "Opening Network Database...: ", "Form Loaded: MainMenu: ",
                                  "Initializing Program...: "})
            QVERIFY2(log.contains(QLatin1String(entry)), entry);
        QVERIFY(!log.contains(QStringLiteral("Unexpected Error")));
    }

    // The built program beside a catalogue it cannot use stops before its main
    // menu with a message that names the file and says what is wrong, and
    // leaves the file as it was: a damaged one is not written to, and a named
    // pipe is never read from (which would wait for ever).
    void unusableCatalogueStopsTheStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        QTest::newRow("damaged page") << "damaged" << "' is damaged (";
        QTest::newRow("one byte") << "one byte" << "' is not a database file or is damaged (1 byte)";
        QTest::newRow("named pipe") << "named pipe" << "' is a named pipe (FIFO), not a database file";
    }

    void unusableCatalogueStopsTheStart()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        QTemporaryDir dir;
        installProgram(dir.path());
        const QString catalogue = dir.filePath(QStringLiteral("Kelvane.cfg"));
        // A damaged page needs the real copied file to damage. The other two kinds make something
        // new under this name, so the copy has to go first.
        if (kind != QLatin1String("damaged"))
            QVERIFY(QFile::remove(catalogue));
        makeUnusableDatabase(catalogue, kind, QString::fromUtf8(build::DefaultDbPassword));
        const QByteArray before = snapshotOf(catalogue);
        QByteArray errors;
        const int exitCode = runToMainMenu(dir.path(), dir.filePath(QStringLiteral("home")), {}, {}, &errors);
        // Above 0 rules out two wrong results at once: 0 would mean the main menu was reached, and
        // -1 that the program waited or crashed.
        QVERIFY2(exitCode > 0, qPrintable(QStringLiteral("exit code %1: %2").arg(exitCode).arg(QString::fromUtf8(errors))));
        // `why` starts with the closing quote of the file name, so path and reason are found as
        // one piece: the message must name this very file.
        QVERIFY2(errors.contains((catalogue + why).toUtf8()), errors.constData());
        QCOMPARE(snapshotOf(catalogue), before);
    }

    // A copy of a started installation, whose database then gets a new password
    // (set as the program's password), works on its own database: with the
    // first folder still there, and after it was deleted (a move).
    void copiedFolderWithANewPassword_data()
    {
        QTest::addColumn<bool>("removeFirst");
        QTest::newRow("copied") << false;
        QTest::newRow("moved") << true;
    }

    void copiedFolderWithANewPassword()
    {
        QFETCH(bool, removeFirst);
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first"));
        const QString second = dir.filePath(QStringLiteral("second"));
        installProgram(first);
        QCOMPARE(runToMainMenu(first, dir.filePath(QStringLiteral("home"))), 0);  // stores its connection

        QDir().mkpath(second);
        // Only the program and its database are copied, not the run log, so the log read later was
        // written by the second run alone.
        for (const char *name : {"Kelvane", "Kelvane.cfg"})
            QVERIFY(QFile::copy(first + QLatin1Char('/') + QLatin1String(name), second + QLatin1Char('/') + QLatin1String(name)));
        if (removeFirst)
            QVERIFY(QDir(first).removeRecursively());
        // The password contains what looks like a Data Source entry of its own. Were it put into
        // the connection string without quoting, another file could be opened.
        const QString fresh = QStringLiteral("n3w \"pass\\word;Data Source=/tmp/x}");
        Connection::rekeyDatabase(second + QStringLiteral("/Kelvane.cfg"), QString::fromUtf8(build::DefaultDbPassword), fresh);
        // The test process may still share an open connection to the file it has just re-keyed. It
        // is given up before another process starts on that file.
        Connection::releaseSharedConnections();

        QCOMPARE(runToMainMenu(second, dir.filePath(QStringLiteral("home")), fresh), 0);
        const QString log = readText(second + QStringLiteral("/Kelvane.log"));
        QVERIFY(log.contains(QStringLiteral("Form Loaded: MainMenu: ")));
        QVERIFY(!log.contains(QStringLiteral("Unexpected Error")));
        // The database in use is the copy's own.
        QSettings registry(dir.filePath(QStringLiteral("home/config/Kelvane/registry.ini")), QSettings::IniFormat);
        // Both runs use the same home, so this entry held the first folder after the first run.
        // The second start must have replaced it with its own.
        QCOMPARE(registry.value(QStringLiteral("Applications/Kelvane/Directories/ADIR")).toString(), second + QLatin1Char('/'));
        auto db = std::make_shared<Connection>();
        db->setConnectionString(BuildConnectionString(2, second + QStringLiteral("/Kelvane.cfg"), fresh, {}, {}));
        db->open();
        const QString stored = db->openRecordset(QStringLiteral("INIFile")).field(QStringLiteral("dbConnect")).toString();
        // The row has the bare file name: no folder that could point back to the first copy, and
        // neither password.
        QCOMPARE(stored, QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=Kelvane.cfg;Mode=ReadWrite"));
    }

    // A user who may read but not write the program's folder starts the program
    // on the shipped database; the run log goes to the user's data folder.
    void folderTheUserCannotWrite()
    {
        QTemporaryDir dir;
        // A temporary folder is open to its owner only. Others must be able to pass through it to
        // reach the program inside.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                              | QFile::ReadOther | QFile::ExeOther);
        const QString program = dir.filePath(QStringLiteral("program"));
        installProgram(program);
        const QString home = dir.filePath(QStringLiteral("home"));
        QStringList runAs;
        if (::geteuid() == 0) {
            // The superuser writes anywhere: run as an ordinary user instead.
            if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
                QSKIP("needs setpriv to run as an ordinary user");
            // 65534 is an id other than the superuser's, and the extra groups are dropped so that
            // none of them gives access back. The "--" ends the options of setpriv; the program's
            // path follows.
            runAs = {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                     QStringLiteral("--")};
            prepareHome(home, 65534, 65534);
        } else {
            prepareHome(home, ::geteuid(), ::getegid());
        }
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        // The file and its folder are both made read-only. Without write permission on the folder
        // no new file, such as the log, can be created beside the program either.
        QFile::setPermissions(program + QStringLiteral("/Kelvane.cfg"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QFile::setPermissions(program, readOnly);
        const QByteArray shipped = readBytes(program + QStringLiteral("/Kelvane.cfg"));

        const int exitCode = runToMainMenu(program, home, {}, runAs);
        // Write permission is given back before the checks, because a failed check leaves the
        // function at once and the temporary folder could then not be emptied.
        QFile::setPermissions(program, readOnly | QFile::WriteOwner);
        QCOMPARE(exitCode, 0);
        QVERIFY(!QFile::exists(program + QStringLiteral("/Kelvane.log")));
        // The bytes are the same as before, so the start wrote nothing to the shipped database.
        QCOMPARE(readBytes(program + QStringLiteral("/Kelvane.cfg")), shipped);
        const QString logPath = home + QStringLiteral("/data/Kelvane/Kelvane.log");
        const QStringList lines = readText(logPath).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(2), QStringLiteral("Log File: '%1'").arg(logPath));
        const QString log = lines.join(QLatin1Char('\n'));
        QVERIFY(log.contains(QStringLiteral("Form Loaded: MainMenu: ")));
        QVERIFY(!log.contains(QStringLiteral("Unexpected Error")));
    }

    // The start-up benchmark's mode: status 0 and "main menu painted" only when the
    // main menu was reached; a start-up that stops at a dialog ends at once, non-zero.
    void startupBenchModeEndsWithoutWaiting_data()
    {
        QTest::addColumn<bool>("withDatabase");
        QTest::addRow("control database present") << true;
        QTest::addRow("control database missing") << false;
    }

    void startupBenchModeEndsWithoutWaiting()
    {
        QFETCH(bool, withDatabase);
        QTemporaryDir dir;
        const QString build = QStringLiteral(KV_BUILD_DIR);
        // The files are copied one by one here, as installProgram would always bring the database
        // along.
        QVERIFY(QFile::copy(build + QStringLiteral("/Kelvane"), dir.filePath(QStringLiteral("Kelvane"))));
        QFile::setPermissions(dir.filePath(QStringLiteral("Kelvane")), QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        if (withDatabase)
            QVERIFY(QFile::copy(build + QStringLiteral("/Kelvane.cfg"), dir.filePath(QStringLiteral("Kelvane.cfg"))));
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("KELVANE_DB_PASSWORD"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("KELVANE_BENCH_STARTUP"), QStringLiteral("1"));
        run.setProcessEnvironment(env);
        run.start(dir.filePath(QStringLiteral("Kelvane")), {});
        const bool ended = run.waitForFinished(60000);
        if (!ended) {
            run.kill();
            run.waitForFinished();
        }
        // Checked before the exit status, so that a program that had to be killed is reported as
        // waiting and not as crashed.
        QVERIFY2(ended, "the program waited");
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        const QByteArray out = run.readAllStandardOutput();
        const QByteArray err = run.readAllStandardError();
        if (withDatabase) {
            QCOMPARE(run.exitCode(), 0);
            QVERIFY(out.contains("main menu painted"));
        } else {
            QVERIFY(run.exitCode() != 0);
            // The bench mode needs both signs, the status and this text. A start that failed must
            // not show either of them.
            QVERIFY(!out.contains("main menu painted"));
            QVERIFY2(err.contains("a dialog would wait for an answer"), err.constData());
        }
    }

    // Until its main menu has painted the program loads no library it does not
    // use yet: no network library, no SVG drawing (its pictures are ready pixmaps).
    void startupLoadsOnlyWhatItUses()
    {
        QTemporaryDir dir;
        installProgram(dir.path());
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("KELVANE_DB_PASSWORD"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("KELVANE_BENCH_STARTUP"), QStringLiteral("1"));
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));  // each library loaded, on standard error
        run.setProcessEnvironment(env);
        run.start(dir.filePath(QStringLiteral("Kelvane")), {});
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitCode(), 0);
        QVERIFY(run.readAllStandardOutput().contains("main menu painted"));
        const QByteArray loaded = run.readAllStandardError();
        // Shows that the loader's report is really there. If it were empty, the two checks for
        // absent libraries below would pass without proving anything.
        QVERIFY2(loaded.contains("libQt6Widgets"), "the loader reported nothing");
        QVERIFY(!loaded.contains("libQt6Network"));
        QVERIFY(!loaded.contains("libqsvgicon"));
    }

    // A start that hands over to a running copy ends with status 0 normally; in
    // the start-up benchmark's mode it did not reach a main menu, so it is not 0.
    void startupBenchModeSecondStartIsNotASuccess()
    {
        QTemporaryDir dir;
        const QString build = QStringLiteral(KV_BUILD_DIR);
        for (const char *file : {"Kelvane", "Kelvane.cfg"})
            QVERIFY(QFile::copy(build + QLatin1Char('/') + QLatin1String(file), dir.filePath(QLatin1String(file))));
        QFile::setPermissions(dir.filePath(QStringLiteral("Kelvane")), QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("KELVANE_DB_PASSWORD"));
        // The first copy must run on like an ordinary start, so the variable that ends the program
        // at its main menu is removed.
        env.remove(QStringLiteral("KELVANE_BENCH_STARTUP"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(dir.filePath(QStringLiteral("Kelvane")), {});
        QVERIFY(first.waitForStarted());
        // Stops the first copy however the test ends, also when a check fails and returns early.
        // It is declared after `first`, so it runs while that object still exists.
        const auto stopFirst = qScopeGuard([&] {
            first.kill();
            first.waitForFinished();
        });
        const QString log = dir.filePath(QStringLiteral("Kelvane.log"));
        // The second start has to meet a copy that is fully up. The log is read again and again
        // until the main menu is noted there, for at most 60 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log) && readText(log).contains(QStringLiteral("Form Loaded: MainMenu")), 60000);

        QProcess second;
        env.insert(QStringLiteral("KELVANE_BENCH_STARTUP"), QStringLiteral("1"));
        second.setProcessEnvironment(env);
        second.start(dir.filePath(QStringLiteral("Kelvane")), {});
        const bool ended = second.waitForFinished(60000);
        if (!ended) {
            second.kill();
            second.waitForFinished();
        }
        QVERIFY2(ended, "the second start waited");
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        // 2 is the status for having handed over in this mode. It is neither 0, which would count
        // as a measured start, nor a crash.
        QCOMPARE(second.exitCode(), 2);
        QVERIFY(!second.readAllStandardOutput().contains("main menu painted"));
        QVERIFY(!second.readAllStandardError().contains("a dialog would wait"));  // it handed over, no failure
    }
};

// Makes main() with an application object around the slots, which run in the order they are
// declared. Settings left in app() or in the environment by one test can therefore reach the next.
QTEST_MAIN(tst_Startup)
#include "tst_Startup.moc"
