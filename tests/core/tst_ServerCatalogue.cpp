// The catalogue on a MariaDB server: the schema in the server's SQL, create,
// load and dump against a real server (skipped without one).
#include "core/CatalogueFiles.h"
#include "core/DataBackend.h"
#include "core/ServerCatalogue.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

QStringList rowsOf(Recordset rs)
{
    QStringList rows;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.fieldCount(); ++i)
            fields << SeedText(rs.field(i), rs.fieldType(i));
        rows << fields.join(QLatin1Char('\t'));
    }
    return rows;
}

// A copy of data/ in a temporary folder, to be changed by a test.
void copySeed(const QString &to)
{
    const QDir from(QStringLiteral(KV_DATA_DIR));
    for (const QString &name : from.entryList(QDir::Files))
        QVERIFY(QFile::copy(from.filePath(name), QDir(to).filePath(name)));
}

}  // namespace

class tst_ServerCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void connectionStringOrFile_data();
    void connectionStringOrFile();
    void schemaInServerTypes();
    void createLoadsEveryTable();
    void createOnAnExistingCatalogueChangesNothing();
    void failedLoadLeavesTheRows();
    void dumpWritesTheSeedBack();
    void backslashesInLiteralsKeepTheirText();
};

void tst_ServerCatalogue::connectionStringOrFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("server");
    QTest::newRow("driver") << QStringLiteral("DRIVER={MariaDB Unicode};SERVER=localhost;DATABASE=kelvane;") << true;
    QTest::newRow("driver lower case, blanks") << QStringLiteral("  driver = {MariaDB Unicode};") << true;
    QTest::newRow("data source name") << QStringLiteral("DSN=kelvane;UID=a;") << true;
    QTest::newRow("file") << QStringLiteral("build/Kelvane.cfg") << false;
    QTest::newRow("file with = in its name") << QStringLiteral("/tmp/a=b;c.cfg") << false;
    QTest::newRow("folder named DRIVER") << QStringLiteral("DRIVER/Kelvane.cfg") << false;
}

void tst_ServerCatalogue::connectionStringOrFile()
{
    QFETCH(QString, target);
    QFETCH(bool, server);
    QCOMPARE(IsConnectionString(target), server);
}

// Each seed type becomes a server type with the seed type as its comment;
// comments of the script are dropped; indexes stay as they are.
void tst_ServerCatalogue::schemaInServerTypes()
{
    const QStringList statements = ServerSchemaStatements(QStringLiteral(
        "-- a comment; with a semicolon\n"
        "CREATE TABLE T (\n  ID INTEGER PRIMARY KEY,\n  Name TEXT NOT NULL,\n  \"Index\" LONG,\n"
        "  Flag BOOLEAN NOT NULL DEFAULT 0,\n  Ratio SINGLE, Big DOUBLE,\n  Day DATE\n);\n"
        "CREATE INDEX TByName ON T (Name, \"Index\");\n"));
    QCOMPARE(statements.size(), 2);
    QCOMPARE(statements[0], QStringLiteral("CREATE TABLE T (\n"
                                           "  ID SMALLINT PRIMARY KEY COMMENT 'INTEGER',\n"
                                           "  Name VARCHAR(255) NOT NULL COMMENT 'TEXT',\n"
                                           "  \"Index\" INT COMMENT 'LONG',\n"
                                           "  Flag TINYINT(1) NOT NULL DEFAULT 0 COMMENT 'BOOLEAN',\n"
                                           "  Ratio DOUBLE COMMENT 'SINGLE',\n"
                                           "  Big DOUBLE COMMENT 'DOUBLE',\n"
                                           "  Day DATE COMMENT 'DATE'\n"
                                           ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin"));
    QCOMPARE(statements[1], QStringLiteral("CREATE INDEX TByName ON T (Name, \"Index\")"));
}

void tst_ServerCatalogue::createLoadsEveryTable()
{
    KV_REQUIRE_MARIADB();
    ServerDatabase server;
    auto db = server.open();
    ProgramFolder folder;
    auto local = folder.open();
    QStringList tables = db->tableNames();
    QVERIFY(tables.removeAll(QLatin1String(ServerVersionTable)) == 1);
    QStringList localTables = local->tableNames();
    tables.sort();
    localTables.sort();
    QCOMPARE(tables, localTables);
    for (const QString &table : std::as_const(tables)) {
        const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table);
        QCOMPARE(rowsOf(db->openRecordset(sql)), rowsOf(local->openRecordset(sql)));
    }
}

// A text literal ending in a backslash (a Windows folder) means the same text
// on the server as in the local file, and ends where it ends.
void tst_ServerCatalogue::backslashesInLiteralsKeepTheirText()
{
    KV_REQUIRE_MARIADB();
    ServerDatabase server;
    auto db = server.open();
    ProgramFolder folder;
    auto local = folder.open();
    const QString sql = QStringLiteral("SELECT 'C:\\Kelvane\\' + 'x' AS Folder, COUNT(*) AS N FROM Resistors WHERE 'a\\' <> 'b'");
    for (Connection *c : {db.get(), local.get()}) {
        Recordset rs = c->openRecordset(sql);
        QCOMPARE(rs.field(QStringLiteral("Folder")).toString(), QStringLiteral("C:\\Kelvane\\x"));
        QVERIFY(rs.field(QStringLiteral("N")).toInt() > 0);
    }
}

void tst_ServerCatalogue::createOnAnExistingCatalogueChangesNothing()
{
    KV_REQUIRE_MARIADB();
    ServerDatabase server;
    auto db = server.open();
    db->executeNative(QStringLiteral("DELETE FROM Wattage WHERE ID > 3"));
    try {
        CreateServerCatalogue(*db, QStringLiteral(KV_DATA_DIR));
        QFAIL("a second create succeeded");
    } catch (const AppError &e) {
        QCOMPARE(e.number(), 3204L);
        QVERIFY2(e.description().contains(QLatin1String("nothing was changed")), qPrintable(e.description()));
    }
    QCOMPARE(db->openRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM Wattage")).field(0).toInt(), 3);
}

// A seed file with a bad row: the load fails with the file and line, and no
// table has lost its rows (the tables before the bad file included).
void tst_ServerCatalogue::failedLoadLeavesTheRows()
{
    KV_REQUIRE_MARIADB();
    ServerDatabase server;
    auto db = server.open();
    QTemporaryDir seed;
    copySeed(seed.path());
    writeText(seed.filePath(QStringLiteral("Wattage.tsv")), QStringLiteral("ID\tValue\tDescription\n1\tnot a number\tx\n"));
    writeText(seed.filePath(QStringLiteral("Buttons.tsv")), QStringLiteral("ID\tFormName\tIsActive\tIndex\n1\tMainMenu\t1\t0\n"));
    const int resistors = db->openRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM Resistors")).field(0).toInt();
    try {
        LoadServerCatalogue(*db, seed.path());
        QFAIL("a bad seed file was loaded");
    } catch (const AppError &e) {
        QVERIFY2(e.description().contains(QLatin1String("Wattage.tsv line 2")), qPrintable(e.description()));
    }
    auto fresh = server.open();
    QCOMPARE(fresh->openRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM Buttons")).field(0).toInt(), 8);
    QCOMPARE(fresh->openRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM Resistors")).field(0).toInt(), resistors);
    QVERIFY(fresh->openRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM Wattage")).field(0).toInt() > 1);
}

// A dump of the server catalogue is the seed it was built from: the same
// rows (in key order), and a schema that builds a local database with the same column types.
void tst_ServerCatalogue::dumpWritesTheSeedBack()
{
    KV_REQUIRE_MARIADB();
    ServerDatabase server;
    auto db = server.open();
    QTemporaryDir dump;
    QVERIFY(!DumpServerCatalogue(*db, dump.path()));
    const QDir seed(QStringLiteral(KV_DATA_DIR));
    for (const QString &name : seed.entryList({QStringLiteral("*.tsv")}, QDir::Files)) {
        // The server keeps no order of insertion: the rows come in key order.
        QStringList dumped = readText(QDir(dump.path()).filePath(name)).split(QLatin1Char('\n'));
        QStringList seeded = readText(seed.filePath(name)).split(QLatin1Char('\n'));
        QCOMPARE(dumped.takeFirst(), seeded.takeFirst());
        dumped.sort();
        seeded.sort();
        QCOMPARE(dumped, seeded);
        QCOMPARE(QFile::permissions(QDir(dump.path()).filePath(name)) & (QFile::ReadOther | QFile::ReadGroup),
                 QFileDevice::Permissions());
    }
    QTemporaryDir built;
    const QString file = QDir(built.path()).filePath(QStringLiteral("copy.cfg"));
    CreateCatalogue(file, QStringLiteral("pw"), dump.path());
    auto copy = Connection::openDatabase(file, false, false, QStringLiteral(";PWD=pw;"));
    ProgramFolder folder;
    auto local = folder.open();
    for (const QString &table : local->tableNames()) {
        const QVector<Column> expected = local->tableColumns(table);
        const QVector<Column> actual = copy->tableColumns(table);
        QCOMPARE(actual.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(actual[i].name, expected[i].name);
            QCOMPARE(int(actual[i].type), int(expected[i].type));
        }
    }
    Connection::releaseSharedConnections();
}

QTEST_GUILESS_MAIN(tst_ServerCatalogue)
#include "tst_ServerCatalogue.moc"
