// The catalogue seed files and the database files built from them: what a seed
// may hold, and how create, load and re-key replace a file only when complete.
#include "core/CatalogueFiles.h"
#include "core/ControlDatabase.h"
#include "support/TestSupport.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

using namespace kv;
using namespace kv::test;

namespace {

// What a tested call threw. The defaults, number 0 and an empty text, stand for a call that threw
// nothing, so comparing the number with an expected error also fails when no error came.
struct Failure
{
    long number = 0;
    QString text;
};

// Runs f and turns an AppError into a value the test can compare. Other exception types are not
// caught and reach the test framework.
Failure failureOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const AppError &e) {
        return {e.number(), e.description()};
    }
    return {};
}

// QVERIFY and QCOMPARE leave a function with a plain return, so this helper has to return void. A
// failed check is recorded but ends the helper only; the calling test runs on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Gives an empty array when the file can't be opened as well as when it is empty. The tests use it
// for before-and-after comparisons of whole files.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every name in a folder, hidden files (where a half-built file would be) included.
QStringList entriesOf(const QString &folder)
{
    // Sorted by name, so two listings of the same folder can be compared as whole lists and a
    // leftover temporary file shows up as an extra entry.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A copy of the shipped seed folder.
void copySeed(const QString &folder)
{
    // QFile::copy does not overwrite, so the target folder must not yet hold files of these names.
    // Tests that want a bad seed file write it over the copy afterwards.
    const QDir data(QStringLiteral(KV_DATA_DIR));
    for (const QString &name : data.entryList(QDir::Files))
        QVERIFY(QFile::copy(data.filePath(name), QDir(folder).filePath(name)));
}

std::shared_ptr<Connection> openWith(const QString &file, const QString &password)
{
    // The password is quoted because the tests use ones with a semicolon and a closing brace, such
    // as "fresh;key}1"; unquoted, the semicolon would end the value inside the connection string.
    return Connection::openDatabase(file, false, false, QStringLiteral(";PWD=") + quoteConnectionValue(password) + QLatin1Char(';'));
}

// The table text is pasted into the SQL as it stands, so a caller may add a condition: "Regulators
// WHERE ID = 901" counts just that row.
long rowCount(const QString &file, const QString &password, const QString &table)
{
    long count = 0;
    {
        // The inner block ends the life of db before the shared connections are released below, so
        // this function holds no connection of its own to the file by then.
        auto db = openWith(file, password);
        count = db->queryNative(QStringLiteral("SELECT count(*) FROM %1").arg(table)).field(0).toInt();
    }
    Connection::releaseSharedConnections();
    return count;
}

// Mode 0640. QFile::permissions reports the owner's rights and the current user's rights as
// separate flags, so both sets are listed; with only one of them the equality checks after a load
// or re-key would fail.
const QFileDevice::Permissions OwnerAndGroupRead =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup;

}  // namespace

// Each test works in its own temporary folders, makes a call that should succeed or fail, and then
// looks at what is left on disk: bytes, permissions, folder entries and row counts. Failures are
// compared by error number and by the parts of the text that tell the user where to look.
class tst_CatalogueFiles : public QObject
{
    Q_OBJECT

private slots:
    // Each row is a one-file seed with the error it must cause. Malformed values expect 13, values
    // too large for the column 6, encoding, line-end and repeated-header problems 5, an unknown
    // column 3265 and a repeated ID 3022.
    void badSeedFieldsAreRefusedWithTheirPlace_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<long>("number");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("why");
        const QString resistors = QStringLiteral("Resistors.tsv");
        QTest::newRow("inf in a number column") << resistors << QByteArray("ID\tValue\n1\t10\n2\tinf\n") << 13L
                                                << "Resistors.tsv line 3, column 2 (Value)" << "not a finite decimal number";
        QTest::newRow("nan in a number column") << resistors << QByteArray("ID\tValue\n1\tnan\n") << 13L
                                                << "Resistors.tsv line 2, column 2 (Value)" << "not a finite decimal number";
        QTest::newRow("-inf") << resistors << QByteArray("ID\tValue\n1\t-inf\n") << 13L << "line 2, column 2 (Value)" << "finite";
        // A well-formed number, but a double ends near 1.8e308. It therefore expects the range
        // error 6 and not the format error 13 that inf gets.
        QTest::newRow("beyond the double range") << resistors << QByteArray("ID\tValue\n1\t1e400\n") << 6L
                                                 << "line 2, column 2 (Value)" << "outside the range of a double-precision number";
        QTest::newRow("70000 in a 16-bit column") << resistors << QByteArray("ID\tValue\n70000\t10\n") << 6L
                                                  << "Resistors.tsv line 2, column 1 (ID)" << "16-bit whole number (-32768 to 32767)";
        QTest::newRow("-32769 in a 16-bit column") << resistors << QByteArray("ID\tValue\n1\t10\n-32769\t10\n") << 6L
                                                   << "line 3, column 1 (ID)" << "16-bit";
        QTest::newRow("decimal in a whole-number column") << resistors << QByteArray("ID\tValue\n1.5\t10\n") << 13L
                                                          << "line 2, column 1 (ID)" << "not a whole number";
        // 1e39 fits a double but not a single, which ends near 3.4e38. The limit has to come from
        // the type of the column, not from the parsing of the text.
        QTest::newRow("beyond the single range") << "PowerSupplies.tsv" << QByteArray("ID\tRMSMultiplier\n1\t1e39\n") << 6L
                                                 << "PowerSupplies.tsv line 2, column 2 (RMSMultiplier)" << "single-precision";
        QTest::newRow("date with a time part") << "INIFile.tsv" << QByteArray("ID\tLastDate\n1\t2026-03-04T10:00:00\n") << 13L
                                               << "INIFile.tsv line 2, column 2 (LastDate)" << "YYYY-MM-DD";
        QTest::newRow("date with a blank and a time") << "INIFile.tsv" << QByteArray("ID\tLastDate\n1\t2026-03-04 10:00\n") << 13L
                                                      << "line 2, column 2 (LastDate)" << "YYYY-MM-DD";
        // The text has the right shape, but February 2026 has 28 days, so checking the pattern
        // alone would let it through.
        QTest::newRow("date that does not exist") << "INIFile.tsv" << QByteArray("ID\tLastDate\n1\t2026-02-30\n") << 13L
                                                  << "line 2, column 2 (LastDate)" << "YYYY-MM-DD";
        QTest::newRow("Boolean that is neither") << "Capacitors.tsv" << QByteArray("ID\tValue\tElectrolytic\n1\t10\tyes\n") << 13L
                                                 << "Capacitors.tsv line 2, column 3 (Electrolytic)" << "Boolean";
        // The third name differs from the second only in case, so header names must be compared
        // without regard to case.
        QTest::newRow("duplicate header column") << resistors << QByteArray("ID\tValue\tvalue\n1\t10\t10\n") << 5L
                                                 << "Resistors.tsv line 1, column 3" << "named twice";
        QTest::newRow("unknown header column") << resistors << QByteArray("ID\tOhms\n1\t10\n") << 3265L
                                               << "Resistors.tsv line 1, column 2" << "no column 'Ohms'";
        // Characters are counted from the start of the line, not of the field: "1", tab, "0.5",
        // tab take 1 to 6, "1/2 W" takes 7 to 11, and the bad byte is 12. Byte E4 opens a
        // three-byte sequence, which the "t" after it breaks.
        QTest::newRow("invalid UTF-8") << "Wattage.tsv" << QByteArray("ID\tValue\tDescription\n1\t0.5\t1/2 W\xe4tt\n") << 5L
                                       << "Wattage.tsv line 2, column 3, character 12" << "not valid UTF-8";
        // C3 announces one more byte, but the line feed comes next. The decoder must report the
        // cut sequence at character 8 and not swallow the line end.
        QTest::newRow("UTF-8 cut at the line end") << "Wattage.tsv" << QByteArray("ID\tValue\tDescription\n1\t0.5\tW\xc3\n") << 5L
                                                   << "Wattage.tsv line 2, column 3, character 8" << "not valid UTF-8";
        QTest::newRow("CR-only line ends") << resistors << QByteArray("ID\tValue\r1\t10\r2\t22\r") << 5L
                                           << "Resistors.tsv line 1, column 2, character 9" << "carriage return without a line feed";
        QTest::newRow("a lone CR inside a field") << "Wattage.tsv" << QByteArray("ID\tValue\tDescription\r\n1\t0.5\ta\rb\r\n") << 5L
                                                  << "Wattage.tsv line 2, column 3, character 8" << "carriage return";
        // The row as a whole is refused here, so the place names a line and no column. The empty
        // last value matches any text, which leaves the wording of the reason open.
        QTest::newRow("duplicate ID") << resistors << QByteArray("ID\tValue\n1\t10\n1\t22\n") << 3022L << "Resistors.tsv line 3" << "";
    }

    // Writes the row's content as the only file of a seed folder and loads it into a newly set up
    // database, so no row depends on what an earlier one left behind.
    void badSeedFieldsAreRefusedWithTheirPlace()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(long, number);
        QFETCH(QString, place);
        QFETCH(QString, why);
        ProgramFolder folder;
        QTemporaryDir seed;
        writeBytes(QDir(seed.path()).filePath(fileName), content);
        auto db = folder.open();
        const Failure failure = failureOf([&] { LoadCatalogue(*db, seed.path()); });
        QCOMPARE(failure.number, number);
        QVERIFY2(failure.text.contains(place), qPrintable(failure.text));
        QVERIFY2(failure.text.contains(why), qPrintable(failure.text));
        // Some rows put carriage returns into the seed; the message must not carry them on to the
        // user.
        QVERIFY2(!failure.text.contains(QLatin1Char('\r')), qPrintable(failure.text));
    }

    void goodSeedFieldsLoad()
    {
        ProgramFolder folder;
        QTemporaryDir seed;
        // CR LF line ends, exponents, the ends of the 16-bit range, a plain date.
        writeBytes(QDir(seed.path()).filePath(QStringLiteral("Resistors.tsv")),
                   "ID\tValue\r\n-32768\t1e3\r\n32767\t-0.5\r\n");
        writeBytes(QDir(seed.path()).filePath(QStringLiteral("INIFile.tsv")), "ID\tLastDate\tOpt1\n1\t2026-03-04\t-1\n");
        auto db = folder.open();
        // The result is the number of rows loaded over all files: two resistors and one INIFile
        // row.
        QCOMPARE(LoadCatalogue(*db, seed.path()), 3L);
        Recordset rs = db->queryNative(QStringLiteral("SELECT ID, Value FROM Resistors ORDER BY ID"));
        QCOMPARE(rs.field(0).toInt(), -32768);
        QCOMPARE(rs.field(1).toDouble(), 1000.0);
        // The shipped resistors must be gone for this to reach 32767: any ID left between the two
        // ends of the range would come second in the ordered result.
        rs.moveNext();
        QCOMPARE(rs.field(0).toInt(), 32767);
        QCOMPARE(rs.field(1).toDouble(), -0.5);
        Recordset settings = db->openRecordset(QStringLiteral("INIFile"));
        QCOMPARE(settings.field(QStringLiteral("LastDate")).toDate(), QDate(2026, 3, 4));
        QCOMPARE(settings.field(QStringLiteral("Opt1")).toBool(), true);
    }

    // An empty "named" means the message must give the seed folder itself, otherwise the path of
    // that file. A folder that does not exist expects 76; one that exists but has no usable seed,
    // or a file whose name is wrong, expects 53.
    void seedFolderProblemsNameTheFolderOrFile_data()
    {
        QTest::addColumn<QStringList>("files");  // empty with "missing" true: no folder at all
        QTest::addColumn<bool>("missing");
        QTest::addColumn<long>("number");
        QTest::addColumn<QString>("named");
        QTest::newRow("missing folder") << QStringList() << true << 76L << "";
        QTest::newRow("empty folder") << QStringList() << false << 53L << "";
        QTest::newRow("schema only") << QStringList{"schema.sql"} << false << 53L << "";
        // A valid Resistors.tsv stands beside the misnamed file, so the test also shows that one
        // bad name stops the good file from being loaded.
        QTest::newRow("name differs in case") << QStringList{"Resistors.tsv", "timers.tsv"} << false << 53L << "timers.tsv";
        QTest::newRow("extension differs in case") << QStringList{"Timers.TSV"} << false << 53L << "Timers.TSV";
        QTest::newRow("names no table") << QStringList{"Resistors.tsv", "Resistor.tsv"} << false << 53L << "Resistor.tsv";
    }

    void seedFolderProblemsNameTheFolderOrFile()
    {
        QFETCH(QStringList, files);
        QFETCH(bool, missing);
        QFETCH(long, number);
        QFETCH(QString, named);
        ProgramFolder folder;
        QTemporaryDir dir;
        // A subfolder of the temporary one, so that its path is known even when the row wants it
        // not to exist.
        const QString seed = QDir(dir.path()).filePath(QStringLiteral("seed"));
        if (!missing)
            QVERIFY(QDir().mkpath(seed));
        // The Resistors file holds a single row. Had it been loaded, the table would be down to
        // one row and the count at the end of the test, which must be above 1, would fail.
        for (const QString &name : files)
            writeBytes(QDir(seed).filePath(name), name.startsWith(QLatin1String("Resistors")) ? "ID\tValue\n1\t10\n" : "ID\n1\n");
        auto db = folder.open();
        const Failure failure = failureOf([&] { LoadCatalogue(*db, seed); });
        QCOMPARE(failure.number, number);
        QVERIFY2(failure.text.contains(named.isEmpty() ? seed : QDir(seed).filePath(named)), qPrintable(failure.text));
        if (!named.isEmpty())
            QVERIFY2(failure.text.contains(QStringLiteral("Timers")) || failure.text.contains(QStringLiteral("no table")),
                     qPrintable(failure.text));
        // Nothing was loaded.
        QVERIFY(db->queryNative(QStringLiteral("SELECT count(*) FROM Resistors")).field(0).toInt() > 1);
    }

    // Uses the full shipped seed with one file spoiled, so the failure comes late, when a nearly
    // complete database has been built. The hidden entries in the listing are what would betray a
    // half-built file.
    void failedCreateLeavesNoFile()
    {
        QTemporaryDir seed;
        QTemporaryDir target;
        copySeed(seed.path());
        // The last table of the schema fails, after every other one is loaded.
        writeBytes(QDir(seed.path()).filePath(QStringLiteral("DataProviders.tsv")), "ID\tDescription\n1\tx\n70000\ty\n");
        const QString file = QDir(target.path()).filePath(QStringLiteral("Kelvane.cfg"));

        const Failure failure = failureOf([&] { CreateCatalogue(file, QStringLiteral("pw"), seed.path()); });
        QCOMPARE(failure.number, 6L);
        QVERIFY2(failure.text.contains(QStringLiteral("DataProviders.tsv line 3, column 1 (ID)")), qPrintable(failure.text));
        QCOMPARE(entriesOf(target.path()), QStringList());

        // So the next create is not refused.
        CreateCatalogue(file, QStringLiteral("pw"), QStringLiteral(KV_DATA_DIR));
        QCOMPARE(entriesOf(target.path()), QStringList{QStringLiteral("Kelvane.cfg")});
        QVERIFY(rowCount(file, QStringLiteral("pw"), QStringLiteral("DataProviders")) > 0);
    }

    // The existing file is plain text and not a database, so the byte comparison shows that create
    // neither overwrote it nor tried to use it.
    void createRefusesAnExistingFile()
    {
        QTemporaryDir target;
        const QString file = QDir(target.path()).filePath(QStringLiteral("Kelvane.cfg"));
        writeBytes(file, "keep me");
        QCOMPARE(failureOf([&] { CreateCatalogue(file, QStringLiteral("pw"), QStringLiteral(KV_DATA_DIR)); }).number, 3204L);
        QCOMPARE(bytesOf(file), QByteArray("keep me"));
        QCOMPARE(entriesOf(target.path()), QStringList{QStringLiteral("Kelvane.cfg")});
    }

    void loadReplacesTheFileOnlyWhenComplete()
    {
        ProgramFolder folder;
        const QString file = folder.databaseFile();
        QVERIFY(QFile::setPermissions(file, OwnerAndGroupRead));
        // Row 901 is a marker in a table the seed below has no file for. Finding it after the
        // successful load proves that such tables keep their rows.
        folder.open()->executeNative(QStringLiteral("INSERT INTO Regulators (ID, Model) VALUES (901, 'LM317')"));
        Connection::releaseSharedConnections();
        // Taken after the connections are released, so the list holds only what belongs in the
        // folder. Later listings must equal it, which rules out temporary copies left by either
        // the failed or the successful load.
        const QStringList entries = entriesOf(folder.path());

        // Resistors loads, then Wattage fails: the file stays as it was.
        QTemporaryDir seed;
        writeBytes(QDir(seed.path()).filePath(QStringLiteral("Resistors.tsv")), "ID\tValue\n1\t4.7\n");
        writeBytes(QDir(seed.path()).filePath(QStringLiteral("Wattage.tsv")), "ID\tValue\n1\tnan\n");
        const QByteArray before = bytesOf(file);
        const Failure failure = failureOf([&] { LoadCatalogueFile(file, folder.password(), seed.path()); });
        QCOMPARE(failure.number, 13L);
        QVERIFY2(failure.text.contains(QStringLiteral("Wattage.tsv line 2, column 2 (Value)")), qPrintable(failure.text));
        QCOMPARE(bytesOf(file), before);
        QCOMPARE(entriesOf(folder.path()), entries);

        // Without the bad file the load replaces the rows of Resistors only.
        QVERIFY(QFile::remove(QDir(seed.path()).filePath(QStringLiteral("Wattage.tsv"))));
        QCOMPARE(LoadCatalogueFile(file, folder.password(), seed.path()), 1L);
        QCOMPARE(rowCount(file, folder.password(), QStringLiteral("Resistors")), 1L);
        QCOMPARE(rowCount(file, folder.password(), QStringLiteral("Regulators WHERE ID = 901")), 1L);
        // The file was replaced and not written in place, so its permissions have to be carried
        // over to the new one.
        QCOMPARE(QFile::permissions(file), OwnerAndGroupRead);
        QCOMPARE(entriesOf(folder.path()), entries);
    }

    void rekeyReplacesTheFileWithItsPermissions()
    {
        ProgramFolder folder;
        const QString file = folder.databaseFile();
        QVERIFY(QFile::setPermissions(file, OwnerAndGroupRead));
        const QStringList entries = entriesOf(folder.path());
        // The semicolon and the brace have a meaning in connection strings, so this also checks
        // that the new key survives quoting when the file is opened again.
        const QString fresh = QStringLiteral("fresh;key}1");

        RekeyCatalogueFile(file, folder.password(), fresh);
        QVERIFY(rowCount(file, fresh, QStringLiteral("Resistors")) > 1);
        // The row count before this shows that the content came through under the new password;
        // this shows that the old one no longer opens the file.
        QCOMPARE(failureOf([&] { openWith(file, folder.password()); }).number, err::NotAValidPassword);
        QCOMPARE(QFile::permissions(file), OwnerAndGroupRead);
        QCOMPARE(entriesOf(folder.path()), entries);

        // A wrong current password changes nothing.
        const QByteArray before = bytesOf(file);
        QCOMPARE(failureOf([&] { RekeyCatalogueFile(file, folder.password(), QStringLiteral("other")); }).number,
                 err::NotAValidPassword);
        QCOMPARE(bytesOf(file), before);
    }

    // A catalogue reached through a symbolic link: the file it points to is
    // the one replaced, and the link stays a link to it.
    void linkedCatalogueStaysALink_data()
    {
        QTest::addColumn<bool>("rekey");
        QTest::newRow("load") << false;
        QTest::newRow("rekey") << true;
    }

    void linkedCatalogueStaysALink()
    {
        QFETCH(bool, rekey);
        ProgramFolder folder;
        QTemporaryDir elsewhere;
        const QString link = QDir(elsewhere.path()).filePath(QStringLiteral("Kelvane.cfg"));
        QVERIFY(QFile::link(folder.databaseFile(), link));
        QVERIFY(QFile::setPermissions(folder.databaseFile(), OwnerAndGroupRead));
        QTemporaryDir seed;
        writeBytes(QDir(seed.path()).filePath(QStringLiteral("Resistors.tsv")), "ID\tValue\n1\t4.7\n");
        // Both folders are listed at the end: the one with the real file must be unchanged, and
        // the one with the link must hold nothing but the link, so no working copy stays behind in
        // either.
        const QStringList besideTarget = entriesOf(folder.path());

        QString password = folder.password();
        if (rekey) {
            password = QStringLiteral("fresh;key}2");
            RekeyCatalogueFile(link, folder.password(), password);
        } else {
            QCOMPARE(LoadCatalogueFile(link, password, seed.path()), 1L);
        }
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), folder.databaseFile());
        const long resistors = rowCount(folder.databaseFile(), password, QStringLiteral("Resistors"));
        // A re-key keeps the shipped resistors, more than one, while the load replaces them with
        // the single row of the seed.
        QVERIFY(rekey ? resistors > 1 : resistors == 1);
        QCOMPARE(QFile::permissions(folder.databaseFile()), OwnerAndGroupRead);
        QCOMPARE(entriesOf(folder.path()), besideTarget);
        QCOMPARE(entriesOf(elsewhere.path()), QStringList{QStringLiteral("Kelvane.cfg")});
    }

    // Copies half-built by a killed run are removed by the next start, when the
    // process that made them is gone (or, named the older way without it, when
    // they are a day old); a copy a running process is making is kept.
    void staleCopiesAreRemovedAtStart()
    {
        ProgramFolder folder;
        QProcess ended;
        // Starts a short-lived program only to get the number of a process that did exist and has
        // ended. The number must be read before waitForFinished, because QProcess gives 0 once the
        // process is no longer running.
        ended.start(QStringLiteral("true"), QStringList());
        QVERIFY(ended.waitForStarted());
        const qint64 gone = ended.processId();
        QVERIFY(ended.waitForFinished());
        QString host = QSysInfo::machineHostName();
        // Must give the same host text as the names the program makes, or the copy of the ended
        // process would count as another computer's. A host "lab_pc.local" becomes "lab-pc-local";
        // the test for 128 is there because isLetterOrNumber also accepts letters such as "é".
        for (QChar &c : host)
            if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-'))
                c = QLatin1Char('-');
        // For host "lab" and process 4711 this gives ".Kelvane.cfg.lab-4711-0123abcd.tmp". With an
        // empty maker the hyphen goes too, leaving the older form ".Kelvane.cfg.0badf00d.tmp".
        const auto copyOf = [&](const QString &file, const QString &maker, const QString &random) {
            return QStringLiteral(".%1.%2%3.tmp").arg(file, maker.isEmpty() ? QString() : maker + QLatin1Char('-'), random);
        };
        const QString ofGone = copyOf(QStringLiteral("Kelvane.cfg"), QStringLiteral("%1-%2").arg(host).arg(gone), QStringLiteral("0123abcd"));
        // The test's own process number, the one process certain to be running while the cleanup
        // takes place.
        const QString ofRunning = copyOf(QStringLiteral("Kelvane.cfg"), QStringLiteral("%1-%2").arg(host).arg(QCoreApplication::applicationPid()),
                                         QStringLiteral("89abcdef"));
        const QString oldStyleOld = copyOf(QStringLiteral("Kelvane.cfg"), {}, QStringLiteral("0badf00d"));
        const QString oldStyleNew = copyOf(QStringLiteral("Kelvane.cfg"), {}, QStringLiteral("1badf00d"));
        // A process number means nothing on another computer, so this copy has to stay although
        // its maker can't be looked up here.
        const QString otherComputer = copyOf(QStringLiteral("Kelvane.cfg"), QStringLiteral("other-computer-1"), QStringLiteral("22222222"));
        // Made by the ended process but for a different file, so the cleanup for Kelvane.cfg must
        // leave it alone.
        const QString otherFile = copyOf(QStringLiteral("Other.cfg"), QStringLiteral("%1-%2").arg(host).arg(gone), QStringLiteral("33333333"));
        for (const QString &name : {ofGone, ofGone + QStringLiteral("-journal"), ofRunning, oldStyleOld, oldStyleNew, otherComputer, otherFile})
            writeBytes(folder.file(name), "half");
        QFile old(folder.file(oldStyleOld));
        QVERIFY(old.open(QIODevice::ReadWrite));
        // Two days back is past the one-day limit for names without a process. The other old-style
        // copy keeps its fresh time and so must survive.
        QVERIFY(old.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        old.close();

        QCOMPARE(OpenControlDatabase(), 0);
        const QStringList entries = entriesOf(folder.path());
        for (const QString &removed : {ofGone, ofGone + QStringLiteral("-journal"), oldStyleOld})
            QVERIFY2(!entries.contains(removed), qPrintable(removed));
        for (const QString &kept : {ofRunning, oldStyleNew, otherComputer, otherFile})
            QVERIFY2(entries.contains(kept), qPrintable(kept));
    }

    void readOnlyFileOrFolderIsNotReplaced_data()
    {
        QTest::addColumn<bool>("rekey");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("rekey, read-only file") << true << false;
        QTest::newRow("rekey, read-only folder") << true << true;
        QTest::newRow("load, read-only file") << false << false;
        QTest::newRow("load, read-only folder") << false << true;
    }

    void readOnlyFileOrFolderIsNotReplaced()
    {
        QFETCH(bool, rekey);
        QFETCH(bool, readOnlyFolder);
        ProgramFolder folder;
        const QString file = folder.databaseFile();
        QTemporaryDir seed;
        writeBytes(QDir(seed.path()).filePath(QStringLiteral("Resistors.tsv")), "ID\tValue\n1\t4.7\n");
        const QByteArray before = bytesOf(file);
        // Replacing a file by a new one needs write access to the folder, while the file's own
        // rights would not stop it. Hence both cases are tried, and the message must name
        // whichever of the two is read-only.
        const QString readOnly = readOnlyFolder ? folder.path() : file;
        const QFileDevice::Permissions permissions = QFile::permissions(readOnly);
        // The execute right is kept because a folder can't be entered without it; the database
        // must still be reachable for the failure to be about writing.
        QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                                                    | QFileDevice::ExeUser));

        const Failure failure = failureOf([&] {
            if (rekey)
                RekeyCatalogueFile(file, folder.password(), QStringLiteral("fresh"));
            else
                LoadCatalogueFile(file, folder.password(), seed.path());
        });
        // Restored before the first check that could end the test, so a failed check does not
        // leave a folder that the temporary-folder cleanup can't empty.
        QVERIFY(QFile::setPermissions(readOnly, permissions));
        QCOMPARE(failure.number, 75L);
        QVERIFY2(failure.text.contains(QStringLiteral("read-only")), qPrintable(failure.text));
        QVERIFY2(failure.text.contains(readOnlyFolder ? QDir::cleanPath(folder.path()) : file), qPrintable(failure.text));
        QCOMPARE(bytesOf(file), before);
        QVERIFY(rowCount(file, folder.password(), QStringLiteral("Resistors")) > 1);
    }

    void dumpFilesArePrivate()
    {
        ProgramFolder folder;
        QTemporaryDir dir;
        // An earlier dump file that others could read is replaced by a private one.
        const QString old = QDir(dir.path()).filePath(QStringLiteral("Resistors.tsv"));
        writeBytes(old, "old");
        QVERIFY(QFile::setPermissions(old, OwnerAndGroupRead | QFileDevice::ReadOther));
        // Someone who opened it while others could read it...
        QFile reader(old);
        // Opened before the dump and read only after it. The handle stays with the old file, so it
        // gives "old" only if the dump put a new file in its place; writing into the existing file
        // would show the new text here.
        QVERIFY(reader.open(QIODevice::ReadOnly));

        DumpCatalogue(*folder.open(), dir.path());
        // ...reads the old text, never the new dump.
        QCOMPARE(reader.readAll(), QByteArray("old"));
        const QStringList files = entriesOf(dir.path());
        QVERIFY(files.contains(QStringLiteral("schema.sql")));
        QVERIFY(files.contains(QStringLiteral("INIFile.tsv")));
        QVERIFY(!files.filter(QStringLiteral(".tmp")).size());
        // Group and others must have no right at all on a dump file, whatever permissions an
        // earlier file of that name had.
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                            | QFileDevice::WriteOther | QFileDevice::ExeOther;
        for (const QString &name : files) {
            const QFileDevice::Permissions permissions = QFile::permissions(QDir(dir.path()).filePath(name));
            QVERIFY2(!(permissions & others), qPrintable(name));
            QVERIFY2(permissions & QFileDevice::ReadOwner, qPrintable(name));
        }
        QVERIFY(bytesOf(old).startsWith("ID\tValue"));
    }

    // The indexes of the schema come back out in a dump and go into a database
    // created from it.
    void dumpKeepsTheIndexes()
    {
        ProgramFolder folder;
        // SQLite lists the indexes it makes itself for unique and primary keys with no sql text,
        // so the condition leaves those the schema creates. The fixed order lets two databases be
        // compared as lists.
        const auto indexes = [](Connection &db) {
            Recordset rs = db.queryNative(
                QStringLiteral("SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"));
            QStringList list;
            for (; !rs.eof(); rs.moveNext())
                list << rs.field(0).toString() + QLatin1Char('\t') + rs.field(1).toString() + QLatin1Char('\t') + rs.field(2).toString();
            return list;
        };
        const QStringList shipped = indexes(*folder.open());
        // The tabs on both sides match the table name as a whole field, so an index whose own name
        // merely contains "Resistors" is not counted.
        QVERIFY(shipped.filter(QStringLiteral("\tResistors\t")).size() == 1);
        QTemporaryDir dir;
        DumpCatalogue(*folder.open(), dir.path());
        QVERIFY(readText(QDir(dir.path()).filePath(QStringLiteral("schema.sql"))).contains(QStringLiteral("CREATE INDEX")));

        const QString copy = QDir(dir.path()).filePath(QStringLiteral("Copy.cfg"));
        // The dump folder serves as the seed folder here, which closes the circle: shipped
        // database, dump, new database, same indexes with the same definitions.
        CreateCatalogue(copy, QStringLiteral("copy"), dir.path());
        QCOMPARE(indexes(*openWith(copy, QStringLiteral("copy"))), shipped);
        Connection::releaseSharedConnections();
    }
};

// Runs the tests under a QCoreApplication, so they need no display. The moc output is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_CatalogueFiles)
#include "tst_CatalogueFiles.moc"
