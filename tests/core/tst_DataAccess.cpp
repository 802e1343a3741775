// The data-access layer over a real control database built from data/.
#include "core/DataAccess.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {
// Turns the outcome of f into a number the tests can compare: the number of the AppError it threw,
// or 0 when it returned normally. A comparison with a non-zero error number therefore also fails
// when nothing was thrown. Exceptions of another type are not caught here and reach the test
// framework.
long errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const AppError &e) {
        return e.number();
    }
    return 0;
}
}  // namespace

// Tests that need a database make their own ProgramFolder, so an edit, a new password or a deleted
// file in one cannot reach another. A slot ending in _data fills the table for the slot of the
// same name, which then runs once per row.
class tst_DataAccess : public QObject
{
    Q_OBJECT

private slots:
    void rowsInOrderWithCurrentRow()
    {
        ProgramFolder folder;
        auto db = folder.open();
        // The bounds leave exactly 4700 and 5100. The query spells the column both Value and
        // VALUE, and the lookup below uses "value", so names have to match without regard to case.
        Recordset rs = db->openRecordset(QStringLiteral("SELECT Value FROM Resistors WHERE VALUE >= 4500.0 AND VALUE <= 5500.0 ORDER BY Value"));
        QVERIFY(!rs.eof());
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.field(QStringLiteral("value")).toDouble(), 4700.0);
        rs.moveNext();
        QCOMPARE(rs.field(0).toDouble(), 5100.0);
        rs.moveNext();
        QVERIFY(rs.eof());
        // Past the last row there is nothing to read and nowhere further to go: both calls raise
        // NoCurrentRow instead of giving a null value or staying at the end silently.
        QCOMPARE(errorOf([&] { rs.field(0); }), err::NoCurrentRow);
        QCOMPARE(errorOf([&] { rs.moveNext(); }), err::NoCurrentRow);
        // Reaching the end does not use the result up; moveLast and moveFirst both lead back from
        // there to a real row.
        rs.moveLast();
        QCOMPARE(rs.field(0).toDouble(), 5100.0);
        rs.moveFirst();
        QCOMPARE(rs.field(0).toDouble(), 4700.0);
    }

    void emptyResult()
    {
        ProgramFolder folder;
        // The handle from open() is a temporary that ends with this statement, so the recordset
        // has to remain usable without the caller holding the connection.
        Recordset rs = folder.open()->openRecordset(QStringLiteral("SELECT * FROM Resistors WHERE Value < 0"));
        QVERIFY(rs.eof());
        QCOMPARE(rs.recordCount(), 0);
        QCOMPARE(errorOf([&] { rs.moveFirst(); }), err::NoCurrentRow);
        QCOMPARE(errorOf([&] { rs.moveLast(); }), err::NoCurrentRow);
        // The columns are known even when no row came back, so callers can ask for a field before
        // checking eof().
        QVERIFY(rs.hasField(QStringLiteral("Value")));
    }

    void valuesKeepTheirTypesAndNull()
    {
        ProgramFolder folder;
        // A bare table name in place of a SELECT opens the whole table.
        Recordset rs = folder.open()->openRecordset(QStringLiteral("INIFile"));
        QVERIFY(rs.field(QStringLiteral("dbConnect")).isNull());
        QVERIFY(rs.field(QStringLiteral("LastDate")).isNull());
        // The type id is compared as well as the value, because toBool() would also convert a
        // number and hide a column that had lost its Boolean type.
        QCOMPARE(rs.field(QStringLiteral("Opt1")).typeId(), int(QMetaType::Bool));
        QCOMPARE(rs.field(QStringLiteral("Opt1")).toBool(), true);
        QCOMPARE(rs.field(QStringLiteral("Opt3")).toBool(), false);
        QCOMPARE(rs.field(QStringLiteral("Interval")).toInt(), 30);
        QCOMPARE(rs.fieldType(rs.fieldCount() - 1), FieldType::Text);
    }

    void errorNumbers_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("field");
        // The type has to match the QFETCH in errorNumbers exactly, which is why the literal error
        // numbers in these tables carry an L suffix.
        QTest::addColumn<long>("number");
        QTest::addColumn<QString>("inText");
        QTest::newRow("unknown table names it in quotes") << "SELECT * FROM INI" << "" << err::TableNotFound << "'INI'";
        QTest::newRow("unknown table name alone") << "NoSuchTable" << "" << err::TableNotFound << "'NoSuchTable'";
        // A name the query cannot resolve is taken as a parameter without a value, as Jet does, so
        // a misspelt column is reported as too few parameters rather than as a missing item.
        QTest::newRow("unknown column in query") << "SELECT COUNT(HelpContextIDx) as cnt FROM FormFieldsDisabled" << ""
                                                 << err::TooFewParameters << "HelpContextIDx";
        // The text is two blanks, not a zero-length string: blank text has to count as empty.
        QTest::newRow("empty query text") << "  " << "" << -2147217908L << "Command text";
        // Here the query itself succeeds and the error comes from the field lookup after it.
        // Caption has to be refused because the SELECT did not fetch it.
        QTest::newRow("unknown field of a result") << "SELECT ID FROM Buttons" << "Caption" << err::ItemNotFound << "Caption";
    }

    void errorNumbers()
    {
        QFETCH(QString, sql);
        QFETCH(QString, field);
        QFETCH(long, number);
        QFETCH(QString, inText);
        ProgramFolder folder;
        auto db = folder.open();
        try {
            Recordset rs = db->openRecordset(sql);
            // Reached only when the query opened. The rows with an empty field name expect
            // openRecordset to have thrown already.
            rs.field(field);
            QFAIL("no error");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), number);
            QVERIFY2(e.description().contains(inText), qPrintable(e.description()));
        }
    }

    void closedObjects()
    {
        ProgramFolder folder;
        auto db = folder.open();
        Recordset rs = db->openRecordset(QStringLiteral("Buttons"));
        rs.close();
        // Even eof() raises an error on a closed recordset. Answering true would make a closed
        // result look like an empty one.
        QCOMPARE(errorOf([&] { rs.eof(); }), err::ObjectInvalid);
        // A recordset that was never opened behaves like a closed one.
        QCOMPARE(errorOf([] { Recordset never; never.moveFirst(); }), err::ObjectInvalid);
        db->close();
        QVERIFY(errorOf([&] { db->openRecordset(QStringLiteral("Buttons")); }) != 0);
    }

    void editAndUpdateARow()
    {
        ProgramFolder folder;
        auto db = folder.open();
        // The cursor and lock types are given explicitly because this row is to be edited; the
        // recordset opened without them further down refuses edit().
        Recordset rs = db->openRecordset(QStringLiteral("SELECT * FROM INIFile"), CursorType::Keyset, LockType::DenyOthers);
        rs.moveFirst();
        rs.edit();
        rs.setField(QStringLiteral("dbConnect"), QStringLiteral("x;y"));
        // The field is set by its zero-based position here and read back by name below, which also
        // checks that position 18 is LastDate.
        rs.setField(18, QDate(2026, 3, 4));
        // A pending value can be read back before update() is called.
        QCOMPARE(rs.field(QStringLiteral("dbConnect")).toString(), QStringLiteral("x;y"));
        rs.update();
        rs.close();
        // Seen from a connection of its own, and a date comes back as a date.
        Recordset again = folder.open()->openRecordset(QStringLiteral("INIFile"));
        QCOMPARE(again.field(QStringLiteral("dbConnect")).toString(), QStringLiteral("x;y"));
        QCOMPARE(again.field(QStringLiteral("LastDate")).toDate(), QDate(2026, 3, 4));
        // A read-only result cannot be edited.
        QCOMPARE(errorOf([&] { again.edit(); }), 3027);
    }

    void openingFailures_data()
    {
        // The %1 is replaced with the folder's path. It stands directly before the file name, so
        // that path has to end in a separator.
        QTest::addColumn<QString>("connect");
        QTest::addColumn<long>("number");
        QTest::newRow("missing file") << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1missing.cfg;JET OLEDB:Database Password=x;"
                                      << err::ProviderFailure;
        QTest::newRow("wrong password") << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1Kelvane.cfg;JET OLEDB:Database Password=wrong;"
                                        << err::NotAValidPassword;
        QTest::newRow("no password") << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1Kelvane.cfg;" << err::NotAValidPassword;
        QTest::newRow("unknown provider") << "Provider=Nothing.1;Data Source=x" << 3706L;
        QTest::newRow("empty string") << "" << err::ProviderFailure;
    }

    void openingFailures()
    {
        QFETCH(QString, connect);
        QFETCH(long, number);
        ProgramFolder folder;
        Connection c;
        // Only texts with a %1 go through arg(); the unknown provider and the empty string are
        // passed on unchanged.
        c.setConnectionString(connect.contains(QLatin1String("%1")) ? connect.arg(folder.path()) : connect);
        QCOMPARE(errorOf([&] { c.open(); }), number);
        QVERIFY(!c.isOpen());
    }

    void unreadableFilesSayWhatIsWrong_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<long>("number");
        QTest::addColumn<QString>("why");
        QTest::newRow("zero-length file") << "empty" << 3343L << "is empty (0 bytes), not a valid catalogue";
        QTest::newRow("random bytes") << "random" << 3343L << "is not a database file";
        QTest::newRow("plain database") << "plain" << 3343L << "plain database without encryption";
        // Whole pages of noise cannot be told from a file keyed with another password.
        QTest::newRow("random whole pages") << "pages" << err::NotAValidPassword << "Not a valid password for";
    }

    void unreadableFilesSayWhatIsWrong()
    {
        QFETCH(QString, kind);
        QFETCH(long, number);
        QFETCH(QString, why);
        ProgramFolder folder;
        const QString file = folder.file(QStringLiteral("Bad.cfg"));
        if (kind == QLatin1String("plain")) {
            Connection::createDatabase(file, QString());
            Connection::releaseSharedConnections();
        } else {
            // The fixed seed gives the same bytes in every run, so a failure can be repeated.
            QRandomGenerator noise(7);
            // The length selects the case: 0 bytes for "empty", 1000 for "random", which is no
            // whole number of pages, and 8192 for "pages", which is two pages of 4096. The array
            // starts uninitialized because the loop below writes each byte.
            QByteArray noiseBytes(kind == QLatin1String("empty") ? 0 : kind == QLatin1String("random") ? 1000 : 8192, Qt::Uninitialized);
            for (char &c : noiseBytes)
                c = char(noise.bounded(256));
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(noiseBytes);
        }
        // The fallback text keeps a file that cannot be read apart from one that is empty. With an
        // empty array instead, the zero-length case would compare equal even if the file had
        // vanished.
        const auto bytes = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
        };
        const QByteArray before = bytes();
        Connection c;
        c.setConnectionString(folder.connectString(QStringLiteral("Bad.cfg")));
        // Stays empty if open() throws nothing, so the check for the expected reason below fails
        // in that case too.
        QString text;
        try {
            c.open();
        } catch (const AppError &e) {
            QCOMPARE(e.number(), number);
            text = e.description();
        }
        QVERIFY2(text.contains(why), qPrintable(text));
        QVERIFY2(text.contains(file), qPrintable(text));
        QVERIFY(!c.isOpen());
        // A refused open must leave the file byte for byte as it was.
        QCOMPARE(bytes(), before);
    }

    void sharedConnectionFollowsTheFile()
    {
        ProgramFolder folder;
        auto first = folder.open();
        auto second = folder.open();
        first->executeNative(QStringLiteral("UPDATE INIFile SET ProductFamily = 'X1'"));
        // The second handle was opened before the update and still has to see it at once.
        QCOMPARE(second->openRecordset(QStringLiteral("INIFile")).field(QStringLiteral("ProductFamily")).toString(), QStringLiteral("X1"));
        // A file replaced under the same name is a different database.
        QFile::remove(folder.databaseFile());
        // Both earlier handles are still alive here. Opening by name has to notice that the file
        // is gone instead of handing out the connection they use.
        QCOMPARE(errorOf([&] { folder.open(); }), err::ProviderFailure);
    }

    // A connection whose file got another password under it fails its next
    // query; it never answers with an empty result.
    void fileRekeyedUnderAnOpenConnection()
    {
        ProgramFolder folder;
        auto db = folder.open();
        // Shows that the connection worked before the password changed, so the later error comes
        // from the re-keying.
        QCOMPARE(db->query(QStringLiteral("SELECT ID FROM DataProviders")).recordCount(), 5);
        Connection::rekeyDatabase(folder.databaseFile(), folder.password(), QStringLiteral("changed elsewhere"));
        QVERIFY(errorOf([&] { db->query(QStringLiteral("SELECT ID FROM DataProviders WHERE ID > 1")); }) != 0);
    }

    // "+" between two text columns of the catalogue joins their texts.
    void textColumnsJoinInQueries()
    {
        ProgramFolder folder;
        auto db = folder.open();
        Recordset parts = db->query(QStringLiteral("SELECT Top 2 Model, Description, ID FROM Regulators ORDER BY ID"));
        // The same plus sign has to join the two texts and still add for the number: an ID of 1
        // gives K = 2. Both queries order by ID, so their rows can be compared pair by pair.
        Recordset joined = db->query(QStringLiteral("SELECT Top 2 Model + Description AS J, ID + 1 AS K FROM Regulators ORDER BY ID"));
        // Without this count an empty result would skip the loop and pass.
        QCOMPARE(joined.recordCount(), 2);
        for (; !joined.eof(); joined.moveNext(), parts.moveNext()) {
            QCOMPARE(joined.field(QStringLiteral("J")).toString(),
                     parts.field(QStringLiteral("Model")).toString() + parts.field(QStringLiteral("Description")).toString());
            QCOMPARE(joined.field(QStringLiteral("K")).toInt(), parts.field(QStringLiteral("ID")).toInt() + 1);
        }
    }

    void connectionStringValues_data()
    {
        QTest::addColumn<QString>("connect");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // The key is asked for in lower case although the string has "Data Source", so keys match
        // without regard to case.
        QTest::newRow("plain") << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/a/b.cfg;Mode=ReadWrite" << "data source" << "/a/b.cfg";
        QTest::newRow("last without ;") << "A=1;Mode=ReadWrite" << "Mode" << "ReadWrite";
        // Inside braces a semicolon belongs to the value and a doubled closing brace stands for
        // one: {a;b}}c} reads as a;b}c, and UID starts after it.
        QTest::newRow("braced with ; and }") << "PWD={a;b}}c};UID=u" << "PWD" << "a;b}c";
        // A missing key gives an empty string, not an error.
        QTest::newRow("absent") << "A=1" << "B" << "";
    }

    void connectionStringValues()
    {
        QFETCH(QString, connect);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(connectionValue(connect, key), value);
    }

    void quotedValueCannotAddKeys()
    {
        // Unquoted, the semicolon would end the password and the rest would be read as a second
        // Data Source key. Quoted, the password comes back whole and the real Data Source stays
        // /x.cfg.
        const QString password = QStringLiteral("pw;Data Source=/etc/passwd");
        const QString connect = QStringLiteral("Data Source=/x.cfg;PWD=") + quoteConnectionValue(password) + QLatin1Char(';');
        QCOMPARE(connectionValue(connect, QStringLiteral("PWD")), password);
        QCOMPARE(connectionValue(connect, QStringLiteral("Data Source")), QStringLiteral("/x.cfg"));
        // A value without special characters is returned as it is, with no braces added.
        QCOMPARE(quoteConnectionValue(QStringLiteral("plain")), QStringLiteral("plain"));
    }
};

QTEST_GUILESS_MAIN(tst_DataAccess)
#include "tst_DataAccess.moc"
