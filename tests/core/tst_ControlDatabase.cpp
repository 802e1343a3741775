// Opening the control database, connection strings, the default database and
// the SQL dialects.
#include "BuildSettings.h"
#include "core/ControlDatabase.h"
#include "core/RunLog.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "platform/SecretStore.h"
#include "platform/SystemInfo.h"
#include "support/TestSupport.h"

#include <QtTest>
#include <functional>
#include <map>

using namespace kv;
using namespace kv::test;

// Goes from plain string work (parseConnect, dialect) to complete starts through
// OpenControlDatabase. The start-up tests read their results from the shared state behind app(),
// so each creates its ProgramFolder first; a test of a second start calls OpenControlDatabase
// again on the same folder. A fatal error shows up as a ProgramEnded exception, a recorded dialog
// and an entry in folder.endings.
class tst_ControlDatabase : public QObject
{
    Q_OBJECT

private slots:
    void parseConnect_data()
    {
        // The keys in this table are passed with their "=" and in varying case, as ParseDBConnect
        // takes them.
        QTest::addColumn<QString>("connect");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        const QString jet = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=/opt/k/Kelvane.cfg;"
                                           "JET OLEDB:Database Password=pw;Mode=ReadWrite");
        QTest::newRow("provider, any case") << jet << "provider=" << "Microsoft.Jet.OLEDB.4.0";
        // A missing key gives an empty string and no error, so a caller cannot tell it from a key
        // with an empty value.
        QTest::newRow("absent key") << jet << "Server=" << "";
        QTest::newRow("data source") << jet << "Data Source=" << "/opt/k/Kelvane.cfg";
        QTest::newRow("last value needs no ;") << jet << "Mode=" << "ReadWrite";
        QTest::newRow("database= of an odbc string") << "DRIVER=MariaDB Unicode;SERVER=db1;DATABASE=kel;UID=u;PWD=p;OPTION=165932"
                                                     << "database=" << "kel";
        // The braces are taken off and the ";" inside them does not end the value, so the result
        // is "a;b" and not "{a".
        QTest::newRow("braced value") << "PWD={a;b};SERVER=s" << "PWD=" << "a;b";
        // Keys inside a braced value are part of the value, never keys of the string.
        const QString sneaky = BuildConnectionString(2, QStringLiteral("/opt/k/Kelvane.cfg"), QStringLiteral("x;SERVER=elsewhere"), {}, {});
        // The password holds the text "SERVER=elsewhere". A search through the raw string would
        // return "elsewhere"; the right answer is empty, because this string has no such key.
        QTest::newRow("server= inside a password") << sneaky << "Server=" << "";
        QTest::newRow("the password itself") << sneaky << "JET OLEDB:Database Password=" << "x;SERVER=elsewhere";
        const QString jetDatabase = BuildConnectionString(2, QStringLiteral("/opt/k/Kelvane.cfg"), QStringLiteral("a;database=/tmp/other"), {}, {});
        // Reading the key out of the password would name /tmp/other as the database, although the
        // Data Source is the configuration file.
        QTest::newRow("database= inside a jet password") << jetDatabase << "database=" << "";
        QTest::newRow("data source beside it") << jetDatabase << "Data Source=" << "/opt/k/Kelvane.cfg";
        // Looking for "SERVER=" as plain text would stop inside XSERVER and return "a". The key
        // has to start where a pair starts, which gives "b".
        QTest::newRow("key only as a prefix of another") << "XSERVER=a;SERVER=b" << "Server=" << "b";
    }

    void parseConnect()
    {
        QFETCH(QString, connect);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(ParseDBConnect(connect, key), value);
    }

    void cleanSql_data()
    {
        // The numbers select the SQL dialect: 2 Access, 4 Oracle, 5 MySQL or MariaDB, 1 other. In
        // this table 3 stands for a dialect that CleanSQL does not know.
        QTest::addColumn<int>("dbType");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("clean");
        const QString join = QStringLiteral("SELECT ID, First + ' ' + Last as Name FROM T");
        // Each "+" of the aliased column turns into a comma and the whole column is wrapped in
        // concat(). The ID before it stays outside, since the comma of the select list ends the
        // joined part.
        QTest::newRow("mysql join with alias") << 5 << join << "SELECT ID, concat(First , ' ' , Last) AS Name FROM T";
        QTest::newRow("access unchanged") << 2 << join << join;
        QTest::newRow("other unchanged") << 1 << "SELECT [a]; " << "SELECT [a]; ";
        // Oracle takes neither square brackets around names nor a closing semicolon in a statement
        // sent by a program, so both are removed; the row above shows that "other" keeps them.
        QTest::newRow("oracle drops brackets and ;") << 4 << "SELECT [Value] FROM [T];" << "SELECT Value FROM T";
        QTest::newRow("unknown dialect") << 3 << "SELECT 1" << "";
        // True becomes -1, the value Access uses for it, and False becomes 0. The keywords are
        // found in either case, and the brackets are dropped as well.
        QTest::newRow("mysql booleans") << 5 << "SELECT * FROM [T] WHERE a = TRUE AND b = False" << "SELECT * FROM T WHERE a = -1 AND b = 0";
        QTest::newRow("mysql & join with alias") << 5 << "SELECT ID, Model & Description AS R FROM T"
                                                 << "SELECT ID, concat(Model , Description) AS R FROM T";
        QTest::newRow("mysql trim inside concat") << 5 << "SELECT ID, trim(A) + B as N FROM T" << "SELECT ID, trim(concat(A) , B) AS N FROM T";
        QTest::newRow("mysql no alias drops the literal") << 5 << "SELECT ID, First + ' ' + Last FROM T" << "SELECT ID, First , Last FROM T";
        QTest::newRow("mysql no alias, literal last") << 5 << "SELECT ID, First + ' x'" << "SELECT ID, First ";
    }

    void cleanSql()
    {
        QFETCH(int, dbType);
        QFETCH(QString, sql);
        QFETCH(QString, clean);
        ProgramFolder folder;
        QCOMPARE(CleanSQL(sql, dbType), clean);
        // No row may end the program, not even the unknown dialect, whose only sign is the empty
        // text it returns.
        QVERIFY(folder.endings.isEmpty());
    }

    void dialect_data()
    {
        QTest::addColumn<QString>("connect");
        QTest::addColumn<int>("dbType");
        QTest::newRow("jet") << BuildConnectionString(2, QStringLiteral("/a.cfg"), QStringLiteral("p"), {}, {}) << 2;
        // Provider numbers and dialect numbers are separate scales. Both Jet providers, 1 and 2,
        // give dialect 2, while SQL Server is provider 3 in the connection strings and dialect 1
        // here.
        QTest::newRow("jet 3.51") << BuildConnectionString(1, QStringLiteral("/a.cfg"), {}, {}, {}) << 2;
        QTest::newRow("oracle") << "Provider=MSDAORA.1;Password=p;User ID=u;Data Source=ora;Persist Security Info=True" << 4;
        QTest::newRow("mysql driver") << "DRIVER={MySQL ODBC 8.0 Driver};SERVER=s;" << 5;
        QTest::newRow("mariadb driver") << "DRIVER=MariaDB Unicode;SERVER=s;" << 5;
        QTest::newRow("sql server") << "UID=u;PWD=p;DRIVER={SQL Server};SERVER=s;DATABASE=d;" << 1;
        // A string that names neither a provider nor a driver falls back to 1, the same as SQL
        // Server.
        QTest::newRow("nothing named") << "" << 1;
        // The password contains "Provider=MSDAORA". Taking that text for a key would give 4 and
        // send Oracle SQL to an Access file.
        QTest::newRow("provider inside a jet password")
            << BuildConnectionString(2, QStringLiteral("/a.cfg"), QStringLiteral("p;Provider=MSDAORA"), {}, {}) << 2;
    }

    void dialect()
    {
        QFETCH(QString, connect);
        QFETCH(int, dbType);
        QCOMPARE(SqlDialectOf(connect), dbType);
    }

    void connectionStrings_data()
    {
        QTest::addColumn<int>("provider");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("connect");
        // With an empty password the password key is left out entirely, not written with an empty
        // value.
        QTest::newRow("jet 3.51 without password")
            << 1 << "" << "Provider=Microsoft.Jet.OLEDB.3.51;Persist Security Info=False;Data Source=db;Mode=ReadWrite";
        QTest::newRow("jet 4.0") << 2 << "pw"
                                 << "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=db;JET OLEDB:Database Password=pw;Mode=ReadWrite";
        QTest::newRow("sql server") << 3 << "pw" << "UID=user;PWD=pw;DRIVER={SQL Server};SERVER=srv;DATABASE=db;";
        // Oracle has no separate database name: the server "srv" becomes the Data Source and the
        // database argument "db" does not appear in the string.
        QTest::newRow("oracle") << 4 << "pw" << "Provider=MSDAORA.1;Password=pw;User ID=user;Data Source=srv;Persist Security Info=True";
        QTest::newRow("odbc driver") << 5 << "pw" << "DRIVER=MariaDB Unicode;SERVER=srv;DATABASE=db;UID=user;PWD=pw;OPTION=165932";
        // Without the braces the value would end at "p", and "w" would be read as the start of
        // another pair.
        QTest::newRow("a ; in the password is quoted") << 3 << "p;w" << "UID=user;PWD={p;w};DRIVER={SQL Server};SERVER=srv;DATABASE=db;";
        // A provider number outside 1 to 5 gives an empty string instead of an error, so a caller
        // has to test for it.
        QTest::newRow("unknown provider") << 6 << "pw" << "";
    }

    void connectionStrings()
    {
        QFETCH(int, provider);
        QFETCH(QString, password);
        QFETCH(QString, connect);
        ProgramFolder folder;
        // The file's password goes through quoteConnectionValue, so a ";" in it cannot end the PWD
        // value early.
        app().db.ControlDatabase = Connection::openDatabase(folder.databaseFile(), false, false,
                                                            QStringLiteral(";PWD=") + quoteConnectionValue(folder.password()) + QLatin1Char(';'));
        QCOMPARE(BuildConnectionString(provider, QStringLiteral("db"), password, QStringLiteral("srv"), QStringLiteral("user")), connect);
    }

    // A socket path as the server name reaches a server on this computer; a
    // ";" in it cannot add a key.
    void odbcServerBySocketPath()
    {
        ProgramFolder folder;
        app().db.ControlDatabase = Connection::openDatabase(folder.databaseFile(), false, false,
                                                            QStringLiteral(";PWD=") + quoteConnectionValue(folder.password()) + QLatin1Char(';'));
        // A server name that is a path turns into two keys: SERVER becomes localhost and the path
        // moves to SOCKET.
        QCOMPARE(BuildConnectionString(5, QStringLiteral("db"), QStringLiteral("pw"), QStringLiteral("/run/mysqld/mysqld.sock"), QStringLiteral("u")),
                 QStringLiteral("DRIVER=MariaDB Unicode;SERVER=localhost;SOCKET=/run/mysqld/mysqld.sock;DATABASE=db;UID=u;PWD=pw;OPTION=165932"));
        const QString odd = BuildConnectionString(5, QStringLiteral("db"), QStringLiteral("pw"), QStringLiteral("/tmp/a;UID=root"), QStringLiteral("u"));
        // Reads the built string back: the whole path, ";" included, is the SOCKET value, and UID
        // is still "u" and not "root".
        QCOMPARE(connectionValue(odd, QStringLiteral("SOCKET")), QStringLiteral("/tmp/a;UID=root"));
        QCOMPARE(connectionValue(odd, QStringLiteral("UID")), QStringLiteral("u"));
    }

    void setConnectionReturnsStringAndServerAsDatabase()
    {
        ProgramFolder folder;
        app().db.CurrentConnect = folder.connectString();
        QString database = QStringLiteral("ignored");
        QString out;
        // The database goes in by reference and the string comes back through the pointer. For
        // Oracle the server name replaces the database name, so "ignored" must become "ora1"; the
        // result 0 means success.
        QCOMPARE(SetDatabaseConnection(4, database, QStringLiteral("pw"), QStringLiteral("ora1"), QStringLiteral("u"), &out, 1), 0);
        QCOMPARE(database, QStringLiteral("ora1"));
        QVERIFY(out.startsWith(QStringLiteral("Provider=MSDAORA.1;")));
        QCOMPARE(app().db.CurrentConnect, folder.connectString());  // kept: the string went out
        QVERIFY(app().db.DbConnection && app().db.DbConnection->isOpen());
    }

    void openControlDatabaseOnAFreshFolder()
    {
        ProgramFolder folder;
        QCOMPARE(OpenControlDatabase(), 0);
        const DatabaseState &db = app().db;
        QVERIFY(db.ControlDatabase && db.ControlConnection && db.ControlConnection->isOpen());
        // KCD is the last field of the seeded settings row, so this shows that the row was really
        // read and not left at a default.
        QCOMPARE(app().settings.ProductFamily, QStringLiteral("KCD"));
        QVERIFY(app().settings.PlainSettingsTable);
        QCOMPARE(app().settings.WebSite2, QString::fromUtf8(build::MakerWebsite));
        QCOMPARE(app().settings.WebName2, QString::fromUtf8(build::MakerName));
        QCOMPARE(db.DatabaseVersion, QStringLiteral("1.00.0000"));
        QCOMPARE(app().program.MessageTitle, QStringLiteral("Kelvane Circuit Desk - Initialization"));
        QVERIFY(!app().program.CompanyShortName.isEmpty());
        // No stored connection: the one supported provider (2) on the file beside the program.
        const QString expected = BuildConnectionString(2, folder.databaseFile(), folder.password(), {}, {});
        // The connection in use keeps the full path and the password. The settings row checked
        // below holds neither, so the two texts differ on purpose and must not be compared with
        // each other.
        QCOMPARE(db.CurrentConnect, expected);
        QCOMPARE(db.CurrentProvider, 2);
        QCOMPARE(db.DatabasePath, folder.databaseFile());
        QCOMPARE(db.DbType, 2);
        // The row names the file beside the program by its name alone and keeps no password.
        Recordset row = folder.open()->openRecordset(QStringLiteral("INIFile"));
        // Read through a new connection, so it shows what was saved to the file and not what the
        // program holds in memory.
        QCOMPARE(row.field(QStringLiteral("dbConnect")).toString(),
                 QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=Kelvane.cfg;Mode=ReadWrite"));
        QCOMPARE(row.field(QStringLiteral("ProviderIndex")).toInt(), 2);
        // The log is closed before it is read, so that the lines written last are in the file as
        // well.
        closeRunLog();
        const QString log = readText(folder.file(QStringLiteral("Kelvane.log")));
        for (const char *line : {"Opening Control Database: ", "Product Family: KCD: ", "Control Database Opened Successfully: "})
            QVERIFY2(log.contains(QLatin1String(line)), line);
        QVERIFY(folder.endings.isEmpty());
    }

    void storedConnectionIsUsed()
    {
        ProgramFolder folder;
        // Written through a separate connection before start-up, as if an earlier run had saved a
        // server connection.
        folder.open()->executeNative(QStringLiteral("UPDATE INIFile SET ProviderIndex = 5, dbConnect = ?"),
                                     {QStringLiteral("DRIVER=MariaDB Unicode;SERVER=db1;DATABASE=kel;UID=u;PWD=p;OPTION=165932")});
        QCOMPARE(OpenControlDatabase(), 0);
        QCOMPARE(app().db.CurrentProvider, 5);
        // For a server, DatabasePath holds the database name from the string; for a file it holds
        // the path of the file.
        QCOMPARE(app().db.DatabasePath, QStringLiteral("kel"));
        QCOMPARE(app().db.DbType, 5);
    }

    // A connection's password is kept in the secret store (here, with no
    // session bus, the owner-only file), never in the settings row that anyone
    // who can read the catalogue can read; the next start finds it again.
    void serverPasswordIsKeptApart_data()
    {
        QTest::addColumn<QString>("connect");
        QTest::addColumn<QString>("password");
        // Inside braces a doubled "}}" stands for one "}", so {s;3cr}}et} is the password
        // "s;3cr}et". It covers both characters that need care: the one that separates pairs and
        // the one that ends a braced value.
        QTest::newRow("odbc") << "DRIVER=MariaDB Unicode;SERVER=db1;DATABASE=kel;UID=u;PWD={s;3cr}}et};OPTION=165932" << "s;3cr}et";
        QTest::newRow("oracle") << "Provider=MSDAORA.1;Password=Or-4cle;User ID=u;Data Source=ora1;Persist Security Info=True" << "Or-4cle";
        // An Access file other than the one beside the program has a password of its own, so it
        // has to be kept in the store like that of a server.
        QTest::newRow("another access file")
            << BuildConnectionString(2, QStringLiteral("/srv/share/Parts.cfg"), QStringLiteral("Sh4red"), {}, {}) << "Sh4red";
    }

    void serverPasswordIsKeptApart()
    {
        QFETCH(QString, connect);
        QFETCH(QString, password);
        ProgramFolder folder;
        // A first start loads the settings; SaveINIValues then writes them back with the
        // connection set below.
        QCOMPARE(OpenControlDatabase(), 0);
        app().db.CurrentConnect = connect;
        app().db.CurrentProvider = 5;
        SaveINIValues();
        // Opens the file anew at each call, so each comparison sees the row as saved at that
        // moment.
        const auto storedRow = [&] {
            return folder.open()->openRecordset(QStringLiteral("INIFile")).field(QStringLiteral("dbConnect")).toString();
        };
        const QString row = storedRow();
        // The row must also not be empty, because an empty row contains no password either and
        // would pass without anything having been saved.
        QVERIFY2(!row.contains(password) && !row.isEmpty(), qPrintable(row));
        // The stored string without its password is the key under which the secret is kept. A
        // missing entry reads as an empty string here and fails the comparison.
        QCOMPARE(ReadSecret(row).value_or(QString()), password);
        QVERIFY(!readText(SecretsFile()).isEmpty());
        // Qt reports the rights of the owner and of the current user separately, so both pairs are
        // listed. The comparison is exact: any right for the group or for others makes it fail.
        QCOMPARE(QFile::permissions(SecretsFile()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

        // The next start opens the same connection, password and all.
        app().db.CurrentConnect.clear();
        QCOMPARE(OpenControlDatabase(), 0);
        // The two functions are each other's inverse: WorkingConnectString puts the password back
        // into the stored row, and StoredConnectString takes it out again.
        QCOMPARE(WorkingConnectString(row), app().db.CurrentConnect);
        QCOMPARE(StoredConnectString(app().db.CurrentConnect), row);
        // The password returns in its quoted form, with braces where it needs them; searching for
        // the bare text would miss a password that contains "}".
        QVERIFY(app().db.CurrentConnect.contains(quoteConnectionValue(password)));

        // A row written with its password, as older versions did, gives it up
        // at the next start.
        ForgetSecret(row);
        // The secret was removed just before, so the password can now come only from the row
        // itself.
        folder.open()->executeNative(QStringLiteral("UPDATE INIFile SET dbConnect = ?"), {connect});
        QCOMPARE(OpenControlDatabase(), 0);
        QCOMPARE(app().db.CurrentConnect, connect);
        // The row ends up the same as the one SaveINIValues wrote, so both ways of storing the
        // connection lead to one text and one key in the store.
        QCOMPARE(storedRow(), row);
        QCOMPARE(ReadSecret(row).value_or(QString()), password);
        // Leaves no entry behind, so the next data row cannot find a password it did not store.
        ForgetSecret(row);
    }

    void twoSupportedProvidersChooseNoDefault()
    {
        ProgramFolder folder;
        // With provider 1 switched on there are two supported file providers, 1 and 2, and no
        // single choice. Start-up still returns 0 but leaves the connection and the stored row
        // empty.
        folder.open()->executeNative(QStringLiteral("UPDATE DataProviders SET IsSupported = 1 WHERE ID = 1"));
        QCOMPARE(OpenControlDatabase(), 0);
        QVERIFY(app().db.CurrentConnect.isEmpty());
        QVERIFY(app().db.DatabasePath.isEmpty());
        QVERIFY(folder.open()->openRecordset(QStringLiteral("INIFile")).field(QStringLiteral("dbConnect")).isNull());
    }

    // The server row beside the file row: the file is still the default, since
    // a server needs its address and login from the user.
    void supportedServerLeavesTheFileTheDefault()
    {
        ProgramFolder folder;
        // Confirms what the test rests on: the seed really marks the server provider as supported.
        // Without this the default would be the file anyway and the test would show nothing.
        QVERIFY(folder.open()->openRecordset(QStringLiteral("SELECT IsSupported FROM DataProviders WHERE ID = 5")).field(0).toBool());
        QCOMPARE(OpenControlDatabase(), 0);
        QCOMPARE(app().db.CurrentProvider, 2);
        QCOMPARE(app().db.CurrentConnect, BuildConnectionString(2, folder.databaseFile(), folder.password(), {}, {}));
    }

    void emptyProvidersTableEndsQuietly()
    {
        ProgramFolder folder;
        // With no provider to choose from, start-up returns 0, sets no connection and does not end
        // the program.
        folder.open()->executeNative(QStringLiteral("DELETE FROM DataProviders"));
        QCOMPARE(OpenControlDatabase(), 0);
        QVERIFY(app().db.CurrentConnect.isEmpty());
        QVERIFY(folder.endings.isEmpty());
    }

    void missingFileIsFatal()
    {
        ProgramFolder folder(false);
        // Stands in for the program's start-up services and counts the duplicate-instance test, so
        // the check below can show that it ran once although the start failed.
        struct CountingServices : StartupServices
        {
            int duplicateTests = 0;
            void testDuplicateInstance() override { ++duplicateTests; }
            void unloadAllForms() override {}
        } services;
        app().installed.startup = &services;
        // Answers any dialog without a prepared answer with Cancel, which makes the error routine
        // end the program; ProgramEnded lets the test see that without the process stopping.
        folder.dialogs().otherwise = Msg::AnswerCancel;
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, OpenControlDatabase());
        QCOMPARE(services.duplicateTests, 1);
        // The number -2147467259 is 0x80004005, the unspecified COM error. Using value(0) gives an
        // empty entry when no dialog was shown, so the check fails instead of reading past the
        // list.
        QVERIFY(folder.dialogs().shown.value(0).text.startsWith(QStringLiteral("Unexpected Error in OpenControlDatabase\nError: -2147467259;  ")));
        QCOMPARE(folder.endings, QList<int>{1});
        // The message names the file that is missing, not the fallback name.
        const QString text = folder.dialogs().shown.value(0).text;
        QVERIFY2(text.contains(QStringLiteral("Kelvane.cfg")) && text.contains(folder.path()), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Could not find file")), qPrintable(text));
    }

    // A control database that cannot be used ends start-up with a message that
    // names the file and says what is wrong with it; the file stays exactly as
    // it was (a damaged one is found before the settings are saved to it).
    void unusableFileIsNamedAndKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        // These texts begin with the quote that closes the file name, because the test puts the
        // full path directly in front of them. A wrong or shortened path therefore fails too.
        QTest::newRow("empty") << "empty" << "' is empty (0 bytes)";
        QTest::newRow("one byte") << "one byte" << "' is not a database file or is damaged (1 byte)";
        // Stops at the bracket because the size that follows depends on the database file being
        // damaged, while the sizes of the two rows above are fixed.
        QTest::newRow("damaged page") << "damaged" << "' is damaged (";
        QTest::newRow("folder") << "folder" << "' is a folder, not a database file";
        QTest::newRow("named pipe") << "named pipe" << "' is a named pipe (FIFO), not a database file";
        QTest::newRow("link to a device") << "link to a device" << "' is a link to a device ('/dev/zero'), not a database file";
    }

    void unusableFileIsNamedAndKept()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        ProgramFolder folder;
        // The damaged kind needs the real database to spoil. The other kinds put something else in
        // its place, so the file must go first.
        if (kind != QLatin1String("damaged"))
            QVERIFY(QFile::remove(folder.databaseFile()));
        makeUnusableDatabase(folder.databaseFile(), kind, folder.password());
        // Taken after the unusable file is in place and before start-up, so the comparison at the
        // end covers only what start-up did to it.
        const QByteArray before = snapshotOf(folder.databaseFile());
        folder.dialogs().otherwise = Msg::AnswerCancel;
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, OpenControlDatabase());
        const QString text = folder.dialogs().shown.value(0).text;
        QVERIFY2(text.startsWith(QStringLiteral("Unexpected Error in OpenControlDatabase\n")), qPrintable(text));
        QVERIFY2(text.contains(folder.databaseFile() + why), qPrintable(text));
        QCOMPARE(folder.endings, QList<int>{1});
        QCOMPARE(snapshotOf(folder.databaseFile()), before);
    }

    void providerNames()
    {
        ProgramFolder folder;
        QCOMPARE(OpenControlDatabase(), 0);
        QCOMPARE(GetProviderName(2), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
        // An id that is not in the providers table gives an empty name and does not end the
        // program.
        QCOMPARE(GetProviderName(42), QString());
        QVERIFY(folder.endings.isEmpty());
    }

    // Once everything was closed, the routines that read the control database
    // report error 91 under their own labels instead of crashing.
    void closedControlDatabase_data()
    {
        // The label does two jobs: it picks the call from the map in the test and is the routine
        // name expected in the message.
        QTest::addColumn<QString>("label");
        QTest::newRow("provider name") << "GetProviderName";
        QTest::newRow("default database") << "GetDefaultDatabase";
        QTest::newRow("saving a settings group") << "modOpenControlDB:rtnSaveINIData";
    }

    void closedControlDatabase()
    {
        QFETCH(QString, label);
        ProgramFolder folder;
        QCOMPARE(OpenControlDatabase(), 0);
        // Runs after a successful start, so the calls below meet a program that was open and has
        // been closed, not one that never started.
        rtnCloseAll();
        folder.dialogs().otherwise = Msg::AnswerCancel;
        // Maps each label to its call. A label without an entry makes at() throw another
        // exception, so a row added to the table alone fails instead of being passed over.
        const std::map<QString, std::function<void()>> calls = {
            {QStringLiteral("GetProviderName"), [] { GetProviderName(2); }},
            {QStringLiteral("GetDefaultDatabase"), [] { GetDefaultDatabase(); }},
            {QStringLiteral("modOpenControlDB:rtnSaveINIData"), [] { rtnSaveINIData(1, 0); }},
        };
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, calls.at(label)());
        QVERIFY2(folder.dialogs().shown.value(0).text.startsWith(QStringLiteral("Unexpected Error in %1\nError: 91;  ").arg(label)),
                 qPrintable(folder.dialogs().shown.value(0).text));
        QCOMPARE(folder.endings, QList<int>{1});
    }

    void closedControlDatabaseSettingsTable()
    {
        ProgramFolder folder;
        QCOMPARE(OpenControlDatabase(), 0);
        // The two halves test different states, a database that is closed but still set and a
        // pointer that is empty, and both must give the same error number.
        app().db.ControlDatabase->close();  // closed but still set
        long number = 0;
        try {
            // Called directly, this routine throws AppError to its caller, so the test catches the
            // number itself and needs no prepared dialog answer.
            ReadSettingsRecord();
        } catch (const AppError &e) {
            number = e.number();
        }
        QCOMPARE(number, long(err::ObjectNotSet));
        app().db.ControlDatabase.reset();
        // Set back to 0 so that the second check cannot pass on the number left from the first.
        number = 0;
        try {
            ReadSettingsRecord();
        } catch (const AppError &e) {
            number = e.number();
        }
        QCOMPARE(number, long(err::ObjectNotSet));
    }

    void dataAccessVersion()
    {
        ProgramFolder folder;
        app().db.CurrentConnect = folder.connectString();
        QVERIFY(ValidateMDACVersion());  // not a server product: any version
        app().settings.IsServerProduct = true;
        // Takes the first three characters of the installed version as the requirement, so the
        // test holds for any library version: a "4.5.6" would be asked for as "4.5".
        app().settings.MDACVersion = sqlCipherVersion().left(3);
        // An empty requirement would make the next check say nothing about comparing versions.
        QVERIFY(!app().settings.MDACVersion.isEmpty());
        QVERIFY(ValidateMDACVersion());
        app().settings.MDACVersion = QStringLiteral("9.9");
        QVERIFY(!ValidateMDACVersion());
        // One dialog in all: the two checks that passed showed none, and the version that is not
        // available showed one.
        QCOMPARE(folder.dialogs().shown.size(), 1);
        QVERIFY(folder.dialogs().shown[0].text.contains(QStringLiteral("MDAC Version '9.9' is required for this application but MDAC Version '")));
        QCOMPARE(folder.dialogs().shown[0].style, Msg::Critical);
    }
};

// Creates an application object with the GUI parts that are linked in, unlike the query tests,
// which run on a core application.
QTEST_MAIN(tst_ControlDatabase)
#include "tst_ControlDatabase.moc"
