// Start-up values, the working connection and the way out of the program.
#include "BuildSettings.h"
#include "core/ControlDatabase.h"
#include "core/RunLog.h"
#include "core/Startup.h"
#include "core/WorkingConnection.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace kv;
using namespace kv::test;

class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void programValues()
    {
        ProgramFolder folder(false);
        QDir().mkpath(folder.file(QStringLiteral("Apps/Tools")));
        const QString program = folder.file(QStringLiteral("Apps/Tools/Kelvane"));
        writeText(program, QStringLiteral("#!"));
        QFile f(program);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime(QDate(2026, 3, 4), QTime(9, 30)), QFileDevice::FileModificationTime);
        f.close();
        SetProgramGlobals(program);
        const ProgramValues &p = app().program;
        QCOMPARE(p.ProgramFolder, folder.file(QStringLiteral("Apps/Tools/")));  // case kept, one "/"
        QCOMPARE(p.ProgramName, QStringLiteral("Kelvane"));
        QCOMPARE(p.ProgramTitle, QStringLiteral("Kelvane Circuit Desk"));
        QCOMPARE(p.ProgramVersion, QStringLiteral("%1.%2.%3")
                                       .arg(build::VersionMajor)
                                       .arg(build::VersionMinor, 2, 10, QLatin1Char('0'))
                                       .arg(build::VersionRevision, 4, 10, QLatin1Char('0')));
        QCOMPARE(p.ProgramDate, QStringLiteral("03/04/2026"));
        QVERIFY(!p.DebugMode);

        SetProgramGlobals(folder.file(QStringLiteral("missing/Kelvane")));
        QVERIFY(app().program.DebugMode);
    }

    void companyText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("splash");
        QTest::newRow("three parts") << "Kelvane Instruments ;  Circuit tools; help@example.com "
                                     << "Kelvane" << QStringList{"Kelvane Instruments", "Circuit tools", "help@example.com"}
                                     << "Kelvane Instruments  *  Circuit tools * help@example.com ";
        QTest::newRow("no semicolon") << "Kelvane Instruments" << "Kelvane" << QStringList{"Kelvane Instruments"} << "Kelvane Instruments";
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
        QCOMPARE(CompanyLine(1), lines.first());
        QCOMPARE(CompanyLine(9), QString());
        QCOMPARE(SplashCompanyText(text), splash);
    }

    void configFileName()
    {
        ProgramFolder folder(false);
        QCOMPARE(ChooseConfigFileName(folder.path(), QStringLiteral("Kelvane")), QStringLiteral("Kelvane.mdb"));
        writeText(folder.file(QStringLiteral("Kelvane.mdb")), {});
        QCOMPARE(ChooseConfigFileName(folder.path(), QStringLiteral("Kelvane")), QStringLiteral("Kelvane.mdb"));
        writeText(folder.file(QStringLiteral("KELVANE.CFG")), {});
        QCOMPARE(ChooseConfigFileName(folder.path(), QStringLiteral("Kelvane")), QStringLiteral("Kelvane.cfg"));
    }

    void passwordSetting()
    {
        qunsetenv("KELVANE_DB_PASSWORD");
        QCOMPARE(ConfiguredDbPassword(), QString::fromUtf8(build::DefaultDbPassword));
        qputenv("KELVANE_DB_PASSWORD", "from-environment");
        QCOMPARE(ConfiguredDbPassword(), QStringLiteral("from-environment"));
        qunsetenv("KELVANE_DB_PASSWORD");
    }

    void workingConnectionOnTheLocalFile()
    {
        ProgramFolder folder;
        int statusTests = 0;
        app().hooks.testDatabaseStatus = [&] { ++statusTests; };
        QCOMPARE(OpenControlDatabase(), 0);
        QCOMPARE(rtnOpenNetworkDatabase(), 0);
        QVERIFY(app().db.DbConnection && app().db.DbConnection->isOpen());
        QCOMPARE(app().db.DatabaseVersion, QStringLiteral("1.00.0000"));
        QCOMPARE(app().databaseLabels.kind, QStringLiteral("Using Local Database"));
        QCOMPARE(app().databaseLabels.location, folder.databaseFile().toUpper());
        QCOMPARE(app().db.DatabasePath, folder.path());
        QCOMPARE(statusTests, 0);  // the database lies in the program's folder
        QVERIFY(folder.dialogs().shown.isEmpty());
    }

    void noDatabaseWindowYetEndsAsCancel()
    {
        ProgramFolder folder;
        folder.open()->executeNative(QStringLiteral("UPDATE DataProviders SET IsSupported = 1"));
        QCOMPARE(OpenControlDatabase(), 0);
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, rtnOpenNetworkDatabase());
        QCOMPARE(folder.dialogs().shown.value(0).text, QStringLiteral("Program terminated by user"));
        QCOMPARE(folder.endings, QList<int>{0});
    }

    void databaseWindowAskedUntilChosen()
    {
        ProgramFolder folder;
        folder.open()->executeNative(QStringLiteral("UPDATE DataProviders SET IsSupported = 1"));
        QCOMPARE(OpenControlDatabase(), 0);
        int windows = 0;
        app().hooks.showDatabaseWindow = [&] {
            if (++windows == 2) {  // chosen the second time
                app().db.CurrentConnect = folder.connectString();
                app().db.DatabasePath = folder.databaseFile();
            }
        };
        folder.dialogs().answers = {Msg::AnswerOk};
        QCOMPARE(rtnOpenNetworkDatabase(), 0);
        QCOMPARE(windows, 2);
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
        QCOMPARE(rtnOpenConnection(), err::ProviderFailure);
        const MessageRequest asked = folder.dialogs().shown.value(0);
        QVERIFY(asked.text.endsWith(QStringLiteral("\nRespond 'OK' to try again, or 'CANCEL' to exit program")));
        QCOMPARE(asked.style, Msg::OkCancel | Msg::Exclamation);
        QCOMPARE(asked.title, QStringLiteral("Init"));
        // Cancel ends the program as the user asked.
        folder.dialogs().answers = {Msg::AnswerCancel};
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, rtnOpenConnection());
        QCOMPARE(folder.dialogs().shown.last().text, QStringLiteral("Program terminated by user"));
    }

    void unavailableNetworkDatabase()
    {
        ProgramFolder folder;
        QCOMPARE(OpenControlDatabase(), 0);
        app().db.CurrentConnect = folder.connectString(QStringLiteral("gone.cfg"));
        app().db.DatabasePath = folder.file(QStringLiteral("gone.cfg"));
        app().hooks.showDatabaseWindow = [&] { app().db.CurrentConnect = folder.connectString(); };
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
        const QString build = QStringLiteral(KV_BUILD_DIR);
        QVERIFY(QFile::copy(build + QStringLiteral("/Kelvane"), dir.filePath(QStringLiteral("Kelvane"))));
        QFile::setPermissions(dir.filePath(QStringLiteral("Kelvane")), QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
        QVERIFY(QFile::copy(build + QStringLiteral("/Kelvane.cfg"), dir.filePath(QStringLiteral("Kelvane.cfg"))));
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("KELVANE_DB_PASSWORD"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("KELVANE_BENCH_STARTUP"), QStringLiteral("1"));  // ends once the main menu has painted
        run.setProcessEnvironment(env);
        run.start(dir.filePath(QStringLiteral("Kelvane")), {});
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitCode(), 0);
        const QStringList lines = readText(dir.filePath(QStringLiteral("Kelvane.log"))).split(QStringLiteral("\r\n"));
        QVERIFY(lines[0].startsWith(QStringLiteral("Program: Kelvane; Version: ")));
        QVERIFY(lines[1].startsWith(QStringLiteral("OS: ")));
        QCOMPARE(lines[2], QStringLiteral("Examining Error File: '%1/Kelvane.log'").arg(dir.path()));
        QVERIFY(lines.contains(QStringLiteral("Log started: ") + QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))));
        const QString log = lines.join(QLatin1Char('\n'));
        for (const char *entry : {"Form Loaded: SplashScreen: ", "Opening Control Database: ", "Product Family: KCD: ",
                                  "Control Database Opened Successfully: ", "Opening Network Database...: ", "Form Loaded: MainMenu: ",
                                  "Initializing Program...: "})
            QVERIFY2(log.contains(QLatin1String(entry)), entry);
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
        QVERIFY2(ended, "the program waited");
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        const QByteArray out = run.readAllStandardOutput();
        const QByteArray err = run.readAllStandardError();
        if (withDatabase) {
            QCOMPARE(run.exitCode(), 0);
            QVERIFY(out.contains("main menu painted"));
        } else {
            QVERIFY(run.exitCode() != 0);
            QVERIFY(!out.contains("main menu painted"));
            QVERIFY2(err.contains("a dialog would wait for an answer"), err.constData());
        }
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
        env.remove(QStringLiteral("KELVANE_BENCH_STARTUP"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(dir.filePath(QStringLiteral("Kelvane")), {});
        QVERIFY(first.waitForStarted());
        const auto stopFirst = qScopeGuard([&] {
            first.kill();
            first.waitForFinished();
        });
        const QString log = dir.filePath(QStringLiteral("Kelvane.log"));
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
        QCOMPARE(second.exitCode(), 2);
        QVERIFY(!second.readAllStandardOutput().contains("main menu painted"));
        QVERIFY(!second.readAllStandardError().contains("a dialog would wait"));  // it handed over, no failure
    }
};

QTEST_MAIN(tst_Startup)
#include "tst_Startup.moc"
