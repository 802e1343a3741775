// The settings record: the scrambled and the plain table, saving by groups,
// and where the connection in use is recorded.
#include "core/ControlDatabase.h"
#include "core/MainWindow.h"
#include "core/Scramble.h"
#include "core/Settings.h"
#include "core/WorkingConnection.h"
#include "platform/RegistryStore.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

// Codes 35 to 126 make 126 - 35 + 1 = 92 characters, the count that scrambleRoundTrip expects
// back. Code 33 and code 34, the double quote, lie just below the range and are tested apart as
// characters that pass unchanged.
QString allCodes()
{
    QString text;
    for (int c = 35; c <= 126; ++c)
        text += QLatin1Char(char(c));
    return text;
}

// Adds the scrambled table INI (35 text columns, one row) beside INIFile.
void addScrambledTable(Connection &db, const QMap<int, QString> &values)
{
    // The columns are named C0 to C34 and carry no meaning of their own, so a value in this table
    // is found by its position alone.
    QStringList columns;
    for (int i = 0; i < 35; ++i)
        columns << QStringLiteral("C%1 TEXT").arg(i);
    db.executeNative(QStringLiteral("CREATE TABLE INI (%1)").arg(columns.join(QStringLiteral(", "))));
    QVariantList row;
    // Each given value is encoded with direction 0 and table 1; reading it back takes direction 1
    // and the same table. A position absent from the map is bound as Null, so a test names only
    // the columns it cares about.
    for (int i = 0; i < 35; ++i)
        row << (values.contains(i) ? QVariant(Scramble(values[i], 0, 1)) : QVariant());
    db.executeNative(QStringLiteral("INSERT INTO INI VALUES (%1)").arg(QStringList(35, QStringLiteral("?")).join(QLatin1Char(','))), row);
}

// Gives the current row as "name=value" texts in column order, so two snapshots can be compared in
// one step and an index in the list is the column's position. Null and empty text both end as
// "name=" and can't be told apart here.
QStringList rowText(Connection &db, const QString &table)
{
    Recordset rs = db.openRecordset(table);
    QStringList fields;
    for (int i = 0; i < rs.fieldCount(); ++i)
        fields << rs.fieldName(i) + QLatin1Char('=') + rs.field(i).toString();
    return fields;
}

}  // namespace

// Every private slot is a test, except those ending in _data, which fill the table of rows for the
// test of the same name. The tests work on the program-wide state behind app(); those that need a
// stored settings row first build a ProgramFolder and then call OpenControlDatabase, which fills
// app().settings from that folder's database.
class tst_Settings : public QObject
{
    Q_OBJECT

private slots:
    void scrambleRoundTrip_data()
    {
        QTest::addColumn<int>("table");
        // The rows name tables 0, 1 and 3. Number 2 is left out because it scrambles nothing, as
        // scrambleWithoutTableOrDirection shows.
        QTest::newRow("table 0") << 0;
        QTest::newRow("table 1") << 1;
        QTest::newRow("table 3") << 3;
    }

    void scrambleRoundTrip()
    {
        QFETCH(int, table);
        const QString codes = allCodes();
        const QString encoded = Scramble(codes, 0, table);
        // 92 different characters from 92 different codes means that no two codes share an encoded
        // one; otherwise decoding could not be unique.
        QCOMPARE(QSet<QChar>(encoded.begin(), encoded.end()).size(), 92);  // a permutation
        QVERIFY(encoded != codes);
        QCOMPARE(Scramble(encoded, 1, table), codes);
        // Blank, "!", double quote, tab and characters above 126 pass unchanged.
        const QString outside = QStringLiteral(" !\"\t\u00e9\u2126");
        QCOMPARE(Scramble(outside, 0, table), outside);
        QCOMPARE(Scramble(outside, 1, table), outside);
    }

    void scrambleWithoutTableOrDirection()
    {
        // Table 2 gives the text back as it came, and so does direction 7, which is neither 0
        // (encode) nor 1 (decode). Neither call reports an error.
        QCOMPARE(Scramble(QStringLiteral("abc"), 0, 2), QStringLiteral("abc"));
        QCOMPARE(Scramble(QStringLiteral("abc"), 7, 1), QStringLiteral("abc"));
    }

    void plainTable()
    {
        ProgramFolder folder;
        folder.open()->executeNative(QStringLiteral("UPDATE INIFile SET LastDate = '2026-11-30', TechSupportEmail = 'help@example.com', "
                                                    "IsServerProduct = NULL"));
        // Set to true before reading, since the column was just made Null: a reader that turned
        // Null into false would be caught by the check below.
        app().settings.IsServerProduct = true;
        QCOMPARE(OpenControlDatabase(), 0);
        const SettingsRecord &s = app().settings;
        QVERIFY(s.PlainSettingsTable);
        QCOMPARE(s.Version, QStringLiteral("1.00.0000"));
        QVERIFY(s.Opt1 && s.Opt2 && !s.Opt3);
        QCOMPARE(s.Interval, 30);
        QCOMPARE(s.LastDate, QDate(2026, 11, 30));
        QCOMPARE(s.TechSupportEmail, QStringLiteral("help@example.com"));
        QVERIFY(s.IsServerProduct);  // Null keeps the value
        // Names and types are recorded by column position: 17 is the Interval column, an integer,
        // and 18 is LastDate. The scrambled table uses the same positions.
        QCOMPARE(s.ColumnNames.value(18), QStringLiteral("LastDate"));
        QCOMPARE(s.ColumnTypes.value(17), FieldType::Integer);
    }

    void scrambledTableWinsOverPlain()
    {
        ProgramFolder folder;
        // INIFile stays in the database with version 1.00.0000, so reading 2.01.0003 proves which
        // table was taken. Position 11 is Opt3, where the text "-1" counts as true; 6 and 7 are
        // the provider and the connection, both left empty; 34 is the product family.
        addScrambledTable(*folder.open(), {{3, QStringLiteral("2.01.0003")}, {6, QString()}, {7, QString()}, {11, QStringLiteral("-1")},
                                           {17, QStringLiteral("7")}, {18, QString()}, {34, QStringLiteral("ZZ")}});
        QCOMPARE(OpenControlDatabase(), 0);
        const SettingsRecord &s = app().settings;
        QVERIFY(!s.PlainSettingsTable);
        QCOMPARE(s.Version, QStringLiteral("2.01.0003"));
        QVERIFY(s.Opt3);
        QCOMPARE(s.Interval, 7);
        // Empty text in the date column gives an invalid date, not an error.
        QVERIFY(!s.LastDate.isValid());
        QCOMPARE(s.ProductFamily, QStringLiteral("ZZ"));
        // An empty stored connection chooses the default database, saved scrambled
        // by position: the file beside the program by its name, without its password.
        QCOMPARE(app().db.CurrentProvider, 2);
        // Read through the folder's own connection, so the values come from the stored row and not
        // from the program's memory.
        Recordset row = folder.open()->openRecordset(QStringLiteral("INI"));
        QCOMPARE(Scramble(row.field(7).toString(), 1, 1), StoredConnectString(app().db.CurrentConnect));
        QVERIFY(!Scramble(row.field(7).toString(), 1, 1).contains(folder.password()));
        QCOMPARE(Scramble(row.field(6).toString(), 1, 1), QStringLiteral("2"));
        QVERIFY(folder.endings.isEmpty());
    }

    void olderPlainTableEndingAfterLastDate()
    {
        ProgramFolder folder;
        auto db = folder.open();
        // These 19 columns take positions 0 to 18 and stop at LastDate. A table may end there: the
        // later settings, such as ProductFamily at position 34, then keep their empty start value.
        db->executeNative(QStringLiteral(
            "CREATE TABLE Old (ID INTEGER PRIMARY KEY, ProgramName TEXT, Description TEXT, Version TEXT, FYStartMonth INTEGER, "
            "UpdateAppDir TEXT, ProviderIndex INTEGER, dbConnect TEXT, Opt0 BOOLEAN, Opt1 BOOLEAN, Opt2 BOOLEAN, Opt3 BOOLEAN, "
            "Spare12 TEXT, Website TEXT, WebName TEXT, TechSupportEmail TEXT, MDACVersion TEXT, \"Interval\" INTEGER, LastDate DATE)"));
        db->executeNative(QStringLiteral("INSERT INTO Old (ID, Version, Opt1, \"Interval\") VALUES (1, '0.09.0001', 1, 14)"));
        // INIFile has to be dropped before the rename, as its name must be free for the table that
        // replaces it.
        db->executeNative(QStringLiteral("DROP TABLE INIFile"));
        db->executeNative(QStringLiteral("ALTER TABLE Old RENAME TO INIFile"));
        QCOMPARE(OpenControlDatabase(), 0);
        QCOMPARE(app().settings.Version, QStringLiteral("0.09.0001"));
        QCOMPARE(app().settings.Interval, 14);
        QVERIFY(app().settings.ProductFamily.isEmpty());
        QVERIFY(folder.endings.isEmpty());
    }

    void columnMissingBeforeLastDateIsFatal()
    {
        ProgramFolder folder;
        auto db = folder.open();
        // With only two columns, names that come before LastDate are not found. Unlike columns
        // missing after it, that stops the start.
        db->executeNative(QStringLiteral("CREATE TABLE Old (ID INTEGER PRIMARY KEY, Version TEXT)"));
        db->executeNative(QStringLiteral("INSERT INTO Old VALUES (1, '1.00.0000')"));
        db->executeNative(QStringLiteral("DROP TABLE INIFile"));
        db->executeNative(QStringLiteral("ALTER TABLE Old RENAME TO INIFile"));
        // Cancel is the answer to the error box. The end of the program then arrives as a
        // ProgramEnded exception, which the test can catch while the test process lives on.
        folder.dialogs().otherwise = Msg::AnswerCancel;
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, OpenControlDatabase());
        QVERIFY(folder.dialogs().shown.value(0).text.startsWith(QStringLiteral("Unexpected Error in OpenControlDatabase\nError: 3265;")));
    }

    void noSettingsTableIsFatal()
    {
        ProgramFolder folder;
        folder.open()->executeNative(QStringLiteral("DROP TABLE INIFile"));
        folder.dialogs().otherwise = Msg::AnswerCancel;
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, OpenControlDatabase());
        // Neither settings table exists at this point, yet the message names the plain one: it is
        // the table the reader falls back to when there is no scrambled one.
        QVERIFY(folder.dialogs().shown.value(0).text.contains(QStringLiteral("Error: 3078;")));
        QVERIFY(folder.dialogs().shown.value(0).text.contains(QStringLiteral("'INIFile'")));
    }

    void savingGroupTwoWritesOnlyThatOption()
    {
        ProgramFolder folder;
        QCOMPARE(OpenControlDatabase(), 0);
        auto db = folder.open();
        // The snapshot is taken after opening, because opening may itself store the default
        // connection in the row.
        const QStringList before = rowText(*db, QStringLiteral("INIFile"));
        app().settings.Opt3 = true;
        app().settings.Opt1 = false;  // not part of the group: stays as stored
        app().settings.Interval = 99;
        // Group 2 saves a single option and the second argument says which one, here Opt3. Opt1
        // and Interval were changed in memory too, so a save that wrote more than it was asked to
        // would show in the comparison below.
        QCOMPARE(rtnSaveINIData(2, 3), 0);
        QStringList after = rowText(*db, QStringLiteral("INIFile"));
        QCOMPARE(after.indexOf(QStringLiteral("Opt3=true")), 11);
        // The one expected difference is put back by hand at position 11; after that the two rows
        // must agree in every column.
        after[11] = QStringLiteral("Opt3=false");
        QCOMPARE(after, before);
    }

    void savingGroupFourInBothTables()
    {
        ProgramFolder folder;
        QCOMPARE(OpenControlDatabase(), 0);
        app().settings.Interval = 45;
        app().settings.LastDate = QDate(2026, 12, 1);
        // Group 4 holds the update values, Interval and LastDate. The second argument matters for
        // group 2 and is 0 here.
        rtnSaveINIData(4, 0);
        Recordset plain = folder.open()->openRecordset(QStringLiteral("INIFile"));
        QCOMPARE(plain.field(QStringLiteral("Interval")).toInt(), 45);
        QCOMPARE(plain.field(QStringLiteral("LastDate")).toDate(), QDate(2026, 12, 1));

        addScrambledTable(*folder.open(), {{3, QStringLiteral("1.00.0000")}});
        // The table to write is chosen by this flag, not by looking at the database again. As the
        // scrambled table was added after opening, the flag has to be switched by hand.
        app().settings.PlainSettingsTable = false;
        rtnSaveINIData(4, 0);
        rtnSaveINIData(2, 0);
        Recordset scrambled = folder.open()->openRecordset(QStringLiteral("INI"));
        QCOMPARE(Scramble(scrambled.field(17).toString(), 1, 1), QStringLiteral("45"));
        // Position 8 is Opt0. The new row held Null there, so the "0" can only have come from
        // saving group 2 with option 0.
        QCOMPARE(Scramble(scrambled.field(8).toString(), 1, 1), QStringLiteral("0"));
        // Read back as a date.
        app().settings.LastDate = {};
        // The date in memory was cleared just before, so the value can only come from the stored
        // text. This shows that the form in which a date is saved is one the reader understands.
        ReadSettingsRecord();
        QCOMPARE(app().settings.LastDate, QDate(2026, 12, 1));
    }

    // A group is written only when one of its values differs from the row: a
    // save that changes nothing touches neither table.
    void savingOnlyWhatChanged_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain table") << true;
        QTest::newRow("scrambled table") << false;
    }

    void savingOnlyWhatChanged()
    {
        QFETCH(bool, plain);
        ProgramFolder folder;
        auto db = folder.open();
        if (!plain)
            addScrambledTable(*db, {{3, QStringLiteral("1.00.0000")}, {11, QStringLiteral("0")}, {17, QStringLiteral("30")}});
        const QString table = plain ? QStringLiteral("INIFile") : QStringLiteral("INI");
        db->executeNative(QStringLiteral("CREATE TABLE Writes (n INTEGER)"));
        // The trigger adds one line to Writes for each updated row, even if the new values equal
        // the old ones. The settings table has one row, so the count is the number of updates. It
        // is created before opening, so that the first start is counted as well.
        db->executeNative(QStringLiteral("CREATE TRIGGER CountWrites AFTER UPDATE ON %1 BEGIN INSERT INTO Writes VALUES (1); END").arg(table));
        const auto writes = [&] { return db->queryNative(QStringLiteral("SELECT count(*) FROM Writes")).field(0).toInt(); };
        QCOMPARE(OpenControlDatabase(), 0);
        QCOMPARE(rtnOpenNetworkDatabase(), 0);
        const int firstStart = writes();
        QVERIFY(firstStart > 0);  // the default connection was stored

        // The next start finds everything stored and writes nothing.
        app().db = DatabaseState{};
        // Emptying both records stands for a new process: only what lies in the file survives, and
        // the second start must find it complete.
        app().settings = SettingsRecord{};
        QCOMPARE(OpenControlDatabase(), 0);
        QCOMPARE(rtnOpenNetworkDatabase(), 0);
        QCOMPARE(writes(), firstStart);

        // Unchanged option and update values: nothing written; a changed one: written once.
        QCOMPARE(rtnSaveINIData(2, 3), 0);
        QCOMPARE(rtnSaveINIData(4, 0), 0);
        QCOMPARE(writes(), firstStart);
        // Turning the option round makes it differ from the row whatever its value was, so exactly
        // one more update is due.
        app().settings.Opt3 = !app().settings.Opt3;
        QCOMPARE(rtnSaveINIData(2, 3), 0);
        QCOMPARE(writes(), firstStart + 1);
        // Memory is filled anew from the row that was just written. Saving again must then see no
        // difference, which checks that the written form and the compared form agree.
        app().settings = SettingsRecord{};
        ReadSettingsRecord();
        QCOMPARE(rtnSaveINIData(2, 3), 0);
        QCOMPARE(writes(), firstStart + 1);
        QVERIFY(folder.endings.isEmpty());
    }

    void savingWithoutARowIsFatal()
    {
        ProgramFolder folder;
        QCOMPARE(OpenControlDatabase(), 0);
        // The row is deleted after opening, so the values in memory are fine and only the save
        // meets the empty table. It ends the program and does not insert a new row.
        folder.open()->executeNative(QStringLiteral("DELETE FROM INIFile"));
        folder.dialogs().otherwise = Msg::AnswerCancel;
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, rtnSaveINIData(1, 0));
        QVERIFY(folder.dialogs().shown.value(0).text.startsWith(QStringLiteral("Unexpected Error in modOpenControlDB:rtnSaveINIData\nError: 3021;")));
    }

    void whereTheDatabaseIs_data()
    {
        QTest::addColumn<QString>("connect");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("databasePath");
        QTest::addColumn<QString>("networkFolder");
        // A path that starts with a single "/" is local: the label says so, and DatabasePath gets
        // the folder with its closing "/", here "/opt/kel/".
        QTest::newRow("local file") << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/kel/Kelvane.cfg;Mode=ReadWrite"
                                    << "Using Local Database" << "/opt/kel/" << "";
        // A leading "//" marks a share. The folder "//files/shared/" then goes to NetworkFolder,
        // and DatabasePath stays empty.
        QTest::newRow("share path") << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=//files/shared/kel.cfg;Mode=ReadWrite"
                                    << "Using Network Database" << "" << "//files/shared/";
        QTest::newRow("server") << "DRIVER=MariaDB Unicode;SERVER=db1;DATABASE=kel;UID=u;PWD=p;OPTION=165932"
                                << "Using Network Database" << "" << "db1";
        // There is no Server= entry here, and the data source is a bare name without a folder. The
        // name itself, "ora1", is then taken as the network place.
        QTest::newRow("server named by data source") << "Provider=MSDAORA.1;Password=p;User ID=u;Data Source=ora1;Persist Security Info=True"
                                                     << "Using Network Database" << "" << "ora1";
    }

    void whereTheDatabaseIs()
    {
        QFETCH(QString, connect);
        QFETCH(QString, kind);
        QFETCH(QString, databasePath);
        QFETCH(QString, networkFolder);
        ProgramFolder folder;
        QCOMPARE(OpenControlDatabase(), 0);
        // Counts how often the labels are redrawn; the other two calls are required by the
        // interface and do nothing.
        struct CountingMainWindow : MainWindowControl
        {
            int labelChanges = 0;
            void showMainWindow() override {}
            void hideMainWindow() override {}
            void showDatabaseLabels() override { ++labelChanges; }
        } mainWindow;
        app().installed.mainWindow = &mainWindow;
        // Starts from an empty path, because the three network rows expect it to be empty after
        // saving.
        app().db.DatabasePath.clear();
        app().db.CurrentConnect = connect;
        app().db.CurrentProvider = 5;
        SaveINIValues();
        QCOMPARE(app().databaseLabels.kind, kind);
        // The expected location is the Server= entry, or the Data Source= entry when there is no
        // server. For the local row that is the whole file path, not just its folder.
        QCOMPARE(app().databaseLabels.location,
                 (ParseDBConnect(connect, QStringLiteral("Server=")).isEmpty() ? ParseDBConnect(connect, QStringLiteral("Data Source="))
                                                                             : ParseDBConnect(connect, QStringLiteral("Server="))));
        QCOMPARE(mainWindow.labelChanges, 1);
        QCOMPARE(app().db.DatabasePath, databasePath);
        QCOMPARE(app().settings.NetworkFolder, networkFolder);
        // Three folders are recorded: DDIR is the program's own, ADIR the local database's and
        // NDIR the network one's. In each row one of the last two is empty.
        QCOMPARE(GetSetting(QStringLiteral("Kelvane"), QStringLiteral("Directories"), QStringLiteral("DDIR")), folder.path());
        QCOMPARE(GetSetting(QStringLiteral("Kelvane"), QStringLiteral("Directories"), QStringLiteral("ADIR")), databasePath);
        QCOMPARE(GetSetting(QStringLiteral("Kelvane"), QStringLiteral("Directories"), QStringLiteral("NDIR")), networkFolder);
        Recordset row = folder.open()->openRecordset(QStringLiteral("INIFile"));
        QCOMPARE(row.field(QStringLiteral("dbConnect")).toString(), StoredConnectString(connect));  // the password kept apart
        QCOMPARE(row.field(QStringLiteral("ProviderIndex")).toInt(), 5);
    }

    void registryKeepsUnchangedAndEmptyValues()
    {
        ProgramFolder folder;
        SaveSetting(QStringLiteral("Kelvane"), QStringLiteral("Directories"), QStringLiteral("NDIR"), QStringLiteral("//old/"));
        app().db.DatabasePath = QStringLiteral("/data/");
        WriteRegistryKeys(QStringLiteral("Kelvane"), QStringLiteral("Directories"));
        QCOMPARE(GetSetting(QStringLiteral("Kelvane"), QStringLiteral("Directories"), QStringLiteral("ADIR")), QStringLiteral("/data/"));
        // The settings hold no network folder here, and an empty value is not written over a
        // stored one, so the older entry stays while ADIR is set beside it.
        QCOMPARE(GetSetting(QStringLiteral("Kelvane"), QStringLiteral("Directories"), QStringLiteral("NDIR")), QStringLiteral("//old/"));
    }
};

// Supplies main(), which runs the slots above. The .moc line after it is needed because a class
// with Q_OBJECT is defined in this .cpp file and not in a header.
QTEST_MAIN(tst_Settings)
#include "tst_Settings.moc"
