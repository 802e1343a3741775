// The kelvane-db tool, driven as an administrator would: building a control
// database from the seed folder, querying it, dumping and loading its rows and
// changing its password. No password may ever appear in what the tool prints.
#include "core/DataAccess.h"
#include "support/TestSupport.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

#include <unistd.h>

#include <utility>

using namespace kv;
using kv::test::ServerDatabase;
using kv::test::writeText;

namespace {

// Runs the built kelvane-db as a child process and judges it by exit status, printed text and the
// files it leaves. Most runs go through tool(), which hands passwords over in the environment or
// on standard input and records both output streams in m_printed. After each test function or data
// row, cleanup() searches that record for the texts in Secrets. Databases are made under the
// shared folder m_dir, and since the tool refuses to create over an existing file, tests need file
// names of their own. Some tests also open the file through kv::Connection, to store or read
// values without the tool's masking.
const QString ToolPassword = QStringLiteral("Tool;Secret}4821");
const QString WrongPassword = QStringLiteral("Wrong-Pass-5093");
// Like ToolPassword, it holds ";" and "}", characters with a meaning in connection strings, so it
// works only where values are quoted properly.
const QString NewPassword = QStringLiteral("Fresh;Key}9377");

// Texts that must never be printed: the passwords, and what follows the ";" in
// them (what a mask that stops at ";" would leave behind).
const QStringList Secrets = {ToolPassword, QStringLiteral("Secret}4821"), WrongPassword, NewPassword,
                             QStringLiteral("Key}9377")};

// The seed gives eight rows for this query, so a full answer is nine lines with the header. Many
// tests use it simply to show that a database opens and holds its data.
const QString MainMenuButtons =
    QStringLiteral("SELECT * FROM Buttons WHERE FormName = 'MainMenu' AND IsActive = TRUE ORDER BY Index");

struct Run
{
    // Stays -1 when the process did not start or crashed, a value that no expected exit code
    // equals.
    int status = -1;
    QString out;
    QString err;
};

// Splits printed text into lines without counting the end of the last line as one more: "a\nb\n"
// gives two lines, and empty text gives none. A single empty piece is dropped, so an extra blank
// line at the end still shows up in the count.
QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The "Index" column of the rows printed for the main menu buttons query.
QStringList buttonIndexes(const QStringList &lines)
{
    QStringList indexes;
    // value(0) yields an empty string when nothing was printed, and indexOf yields -1 when the
    // column is missing. value(-1) then gives empty strings below, so a failed query ends as a
    // plain mismatch and not as an index out of range.
    const int column = int(lines.value(0).split(QLatin1Char('\t')).indexOf(QStringLiteral("Index")));
    for (qsizetype i = 1; i < lines.size(); ++i)
        indexes << lines[i].split(QLatin1Char('\t')).value(column);
    return indexes;
}

// Reads one value of the settings record straight through the library (not
// through the tool, whose printing masks secrets).
QString storedSetting(const QString &file, const QString &column)
{
    QString value;
    {
        // The password contains ";", which would end the PWD value early if it were not quoted.
        auto db = Connection::openDatabase(file, false, true, QStringLiteral(";PWD=") + quoteConnectionValue(ToolPassword) + QLatin1Char(';'));
        // The column name goes into the SQL text between double quotes, as a name cannot be a
        // bound value. Pass column names only.
        value = db->queryNative(QStringLiteral("SELECT \"%1\" FROM INIFile").arg(column)).field(0).toString();
    }
    // Stands after the inner block so that db has gone out of scope before the shared connections
    // are released.
    Connection::releaseSharedConnections();
    return value;
}

}  // namespace

// One object serves the whole run, so its members carry over from test to test: m_dir is kept
// throughout, while cleanup() resets the other two. Each slot ending in _data supplies the rows
// for the slot of the same name without the suffix.
class tst_KelvaneDbTool : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void createBuildsAnEncryptedFile();
    void queryPrintsHeaderAndTabSeparatedRows();
    void queryAcceptsAccessStyleSql();
    void wrongPasswordFails();
    void storedConnectionsArePrintedMasked();
    void dumpThenLoadRoundTrips();
    void rekeyChangesThePassword();
    void buildControlDatabaseListsTheMainMenu();
    void failedCreateLeavesNoFile();
    void unreadableFilesAreNamed_data();
    void unreadableFilesAreNamed();
    void loadFromABadFolderIsAnError_data();
    void loadFromABadFolderIsAnError();
    void unwritableOutputFails();
    void rekeyOfAReadOnlyFileOrFolderFails_data();
    void rekeyOfAReadOnlyFileOrFolderFails();
    void rekeyDropsTheCarriageReturnOfCrLf();
    void createAndDumpWritePrivateFiles();
    void reportWritesTheNumberedReport_data();
    void reportWritesTheNumberedReport();
    void seriesFillsTheCatalogue();
    void seriesRefusesWhatItCannotFill_data();
    void seriesRefusesWhatItCannotFill();
    void sharedDatabaseOnAServer();
    void aRunningToolKeepsItsPasswordsFromOthers();

private:
    // Runs the tool; a null password leaves KELVANE_DB_PASSWORD unset (the build's default).
    Run tool(const QStringList &arguments, const QString &password = ToolPassword, const QByteArray &input = {});
    // Builds a database from the seed folder with ToolPassword. True needs both exit status 0 and
    // a file on disk.
    bool create(const QString &file);

    // Also the working directory of the runs made by tool(). The folder and its contents go when
    // the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_serverPassword;  // KELVANE_SERVER_PASSWORD of the runs (unset when null)
    QStringList m_printed;  // everything the tool printed during the current test
};

// Starts the tool once, feeds it the input, waits for its end and returns what it did. Tests that
// start a QProcess themselves bypass the record kept here, so cleanup() does not see their output.
Run tst_KelvaneDbTool::tool(const QStringList &arguments, const QString &password, const QByteArray &input)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Values inherited from the shell that runs the tests are dropped first; otherwise a run meant
    // to have no password could pick one up.
    environment.remove(QStringLiteral("KELVANE_DB_PASSWORD"));
    environment.remove(QStringLiteral("KELVANE_SERVER_PASSWORD"));
    // isNull and not isEmpty: QString() leaves the variable unset, while an empty string that is
    // not null would set it to nothing.
    if (!password.isNull())
        environment.insert(QStringLiteral("KELVANE_DB_PASSWORD"), password);
    if (!m_serverPassword.isNull())
        environment.insert(QStringLiteral("KELVANE_SERVER_PASSWORD"), m_serverPassword);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_dir.path());
    process.start(QStringLiteral(KV_BUILD_DIR "/kelvane-db"), arguments);
    Run run;
    // A tool that could not be started leaves the defaults: status -1, empty texts and no entry in
    // m_printed.
    if (!process.waitForStarted(30000))
        return run;
    process.write(input);
    // Closing the channel gives the tool an end of input, so a command that reads standard input
    // cannot wait for more. rekey gets its new password this way.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    // exitCode() means nothing after a crash. Mapping a crash to -1 keeps a test that expects
    // status 1 from taking it for an orderly refusal.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    m_printed << run.out << run.err;
    return run;
}

bool tst_KelvaneDbTool::create(const QString &file)
{
    const Run run = tool({QStringLiteral("create"), file, QStringLiteral(KV_DATA_DIR)});
    // Callers see only true or false, so the tool's message is put into the log here.
    if (run.status != 0)
        qWarning("create failed (%d): %s", run.status, qPrintable(run.err));
    return run.status == 0 && QFile::exists(file);
}

// Qt Test calls this after every test function and every data row, also when the test has failed.
void tst_KelvaneDbTool::cleanup()
{
    m_serverPassword.clear();
    // The record is emptied before it is searched. QVERIFY2 returns at the first hit, and texts
    // left in m_printed would then fail the tests that follow as well.
    const QStringList printed = std::exchange(m_printed, {});
    for (const QString &text : printed)
        for (const QString &secret : Secrets)
            QVERIFY2(!text.contains(secret), qPrintable(QStringLiteral("a password was printed: ") + text));
}

void tst_KelvaneDbTool::createBuildsAnEncryptedFile()
{
    const QString file = m_dir.filePath(QStringLiteral("created.cfg"));
    QVERIFY(create(file));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // An empty file would also pass the header check below, so the size is checked first.
    QVERIFY(f.size() > 0);
    // A plain SQLite file starts with these 16 bytes. The length is spelled out because the last
    // one is a zero byte: without it the array would have 15 bytes, differ from any 16 read, and
    // the check could not fail.
    QVERIFY(f.read(16) != QByteArray("SQLite format 3\0", 16));

    // An existing file is not overwritten.
    QCOMPARE(tool({QStringLiteral("create"), file, QStringLiteral(KV_DATA_DIR)}).status, 1);
}

void tst_KelvaneDbTool::queryPrintsHeaderAndTabSeparatedRows()
{
    const QString file = m_dir.filePath(QStringLiteral("query.cfg"));
    QVERIFY(create(file));

    const Run buttons = tool({QStringLiteral("query"), file, MainMenuButtons});
    QCOMPARE(buttons.status, 0);
    const QStringList lines = linesOf(buttons.out);
    // One header line and eight buttons.
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines[0], QStringLiteral("ID\tFormName\tIsActive\tIndex\tButtonCaption\tDescription\tToolTipText"));
    QCOMPARE(buttonIndexes(lines), QStringList({"0", "1", "2", "3", "4", "5", "6", "7"}));

    // Null fields print empty: the seed's settings record has no stored connection.
    const Run settings = tool({QStringLiteral("query"), file, QStringLiteral("SELECT * FROM INIFile")});
    QCOMPARE(settings.status, 0);
    const QStringList settingLines = linesOf(settings.out);
    QCOMPARE(settingLines.size(), 2);
    const QStringList header = settingLines[0].split(QLatin1Char('\t'));
    const QStringList fields = settingLines[1].split(QLatin1Char('\t'));
    // Equal counts show that empty fields keep their tabs; a dropped one would shift the values
    // after it under the wrong column names.
    QCOMPARE(fields.size(), header.size());
    // The "?" default separates a field that is there but empty from one that is missing: a column
    // not found gives index -1, then "?", and the comparison fails.
    QCOMPARE(fields.value(header.indexOf(QStringLiteral("dbConnect")), QStringLiteral("?")), QString());
    QCOMPARE(fields.value(header.indexOf(QStringLiteral("ProductFamily"))), QStringLiteral("KCD"));
}

void tst_KelvaneDbTool::queryAcceptsAccessStyleSql()
{
    const QString file = m_dir.filePath(QStringLiteral("access.cfg"));
    QVERIFY(create(file));

    // Covers a space between COUNT and its bracket, the literal TRUE, and an alias that must come
    // back unchanged as the header.
    Run run = tool({QStringLiteral("query"), file,
                    QStringLiteral("SELECT COUNT (ReportName) as RCNT FROM REPORTS WHERE ReportForm = 'MainMenu' AND IsActive = TRUE")});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QStringLiteral("RCNT\n3\n"));

    // Top 1 has to take effect after the sort: 0.5 is the lowest stored Value from 0.3 upwards.
    // The header must name just the two selected columns.
    run = tool({QStringLiteral("query"), file,
                QStringLiteral("SELECT Top 1 Value, Description FROM Wattage WHERE Value >= 0.3 ORDER BY Value")});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QStringLiteral("Value\tDescription\n0.5\t1/2 Watt\n"));

    // The row is added first so that the text expected below does not depend on the seed.
    run = tool({QStringLiteral("query"), file,
                QStringLiteral("INSERT INTO Regulators (ID, Model, Description) VALUES (901, 'LM317', 'Adjustable')")});
    QCOMPARE(run.status, 0);
    // Here + joins text. Plain SQLite would add the operands as numbers and give 0 instead of
    // "LM317 - Adjustable".
    run = tool({QStringLiteral("query"), file,
                QStringLiteral("SELECT ID, Model + ' - ' + Description AS Regulator FROM Regulators WHERE ID = 901")});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QStringLiteral("ID\tRegulator\n901\tLM317 - Adjustable\n"));
}

void tst_KelvaneDbTool::wrongPasswordFails()
{
    const QString file = m_dir.filePath(QStringLiteral("wrong.cfg"));
    QVERIFY(create(file));

    const Run run = tool({QStringLiteral("query"), file, MainMenuButtons}, WrongPassword);
    QCOMPARE(run.status, 1);
    // Not even the header may be printed when the file cannot be opened.
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(QStringLiteral("error")), qPrintable(run.err));
}

// Stores two connection strings that contain ToolPassword, makes sure they are stored in full,
// then prints them through the tool. The mask must work for both key names, "JET OLEDB:Database
// Password" and "PWD".
void tst_KelvaneDbTool::storedConnectionsArePrintedMasked()
{
    const QString file = m_dir.filePath(QStringLiteral("masked.cfg"));
    QVERIFY(create(file));

    // A Jet connection stored through the tool, an ODBC one through the library.
    const QString jet = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/srv/kelvane/Kelvane.cfg;"
                                       "JET OLEDB:Database Password=%1;Mode=ReadWrite;")
                            .arg(quoteConnectionValue(ToolPassword));
    const QString odbc = QStringLiteral("DRIVER={MariaDB Unicode};SERVER=db.example;DATABASE=kelvane;UID=desk;PWD=%1;")
                             .arg(quoteConnectionValue(ToolPassword));
    // Guards the test itself: if the password were not in the text, finding no password in the
    // output would prove nothing.
    QVERIFY(jet.contains(QStringLiteral("Secret")));
    const Run update = tool({QStringLiteral("query"), file,
                             QStringLiteral("UPDATE INIFile SET dbConnect = '%1', ProviderIndex = 2").arg(jet)});
    QCOMPARE(update.status, 0);
    {
        auto db = Connection::openDatabase(file, false, false, QStringLiteral(";PWD=") + quoteConnectionValue(ToolPassword) + QLatin1Char(';'));
        // The text is passed as a bound value, so it needs no SQL quoting.
        db->executeNative(QStringLiteral("UPDATE INIFile SET UField0 = ?"), {odbc});
    }
    Connection::releaseSharedConnections();
    // Both values must be stored unmasked. This shows that masking belongs to printing and does
    // not damage the stored connection.
    QCOMPARE(storedSetting(file, QStringLiteral("dbConnect")), jet);
    QCOMPARE(storedSetting(file, QStringLiteral("UField0")), odbc);

    // Covers columns reached through * and columns named one by one.
    for (const QString &sql : {QStringLiteral("SELECT * FROM INIFile"), QStringLiteral("SELECT dbConnect, UField0 FROM INIFile")}) {
        const Run run = tool({QStringLiteral("query"), file, sql});
        QCOMPARE(run.status, 0);
        // The parts around the password must still be readable, so blanking the whole field would
        // fail here.
        QVERIFY2(run.out.contains(QStringLiteral("Data Source=/srv/kelvane/Kelvane.cfg;")), qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("UID=desk;")), qPrintable(run.out));
    }
    // cleanup() proves that no password was printed.
}

// Changes one of two equal databases, carries its rows to the other through a dump folder, then
// dumps the second. Equal .tsv files from both dumps mean that nothing was lost or altered on the
// way.
void tst_KelvaneDbTool::dumpThenLoadRoundTrips()
{
    const QString first = m_dir.filePath(QStringLiteral("first.cfg"));
    const QString second = m_dir.filePath(QStringLiteral("second.cfg"));
    const QString firstDump = m_dir.filePath(QStringLiteral("first-dump"));
    const QString secondDump = m_dir.filePath(QStringLiteral("second-dump"));
    QVERIFY(create(first));
    QVERIFY(create(second));

    // Rows that differ from the seed, so that the load has something to carry over.
    const QString stored = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/srv/k.cfg;JET OLEDB:Database Password=%1;")
                               .arg(quoteConnectionValue(ToolPassword));
    QCOMPARE(tool({QStringLiteral("query"), first, QStringLiteral("UPDATE INIFile SET dbConnect = '%1'").arg(stored)}).status, 0);
    // C++ turns this into a real tab and two backslashes inside the Description. The tab is also
    // the field separator of the dump, so the text survives only if it is escaped on writing and
    // restored on loading. "Iadj(R2)" needs its quotes because of the brackets in the name.
    QCOMPARE(tool({QStringLiteral("query"), first,
                   QStringLiteral("INSERT INTO Regulators (ID, Model, Description, \"Iadj(R2)\") VALUES (901, 'LM317', 'Tab\tand\\\\slash', 0.00005)")})
                 .status,
             0);

    Run run = tool({QStringLiteral("dump"), first, firstDump});
    QCOMPARE(run.status, 0);
    run = tool({QStringLiteral("load"), second, firstDump});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(QStringLiteral("rows loaded")), qPrintable(run.out));
    QCOMPARE(tool({QStringLiteral("dump"), second, secondDump}).status, 0);

    const QStringList files = QDir(firstDump).entryList(QDir::Files, QDir::Name);
    QVERIFY(files.contains(QStringLiteral("schema.sql")));
    QVERIFY(files.contains(QStringLiteral("Regulators.tsv")));
    // Both lists are sorted by name, so they can be compared as they are.
    QCOMPARE(QDir(secondDump).entryList(QDir::Files, QDir::Name), files);
    for (const QString &name : files) {
        // Only row files are compared by content; schema.sql is checked by name alone.
        if (!name.endsWith(QLatin1String(".tsv")))
            continue;
        QCOMPARE(test::readText(QDir(secondDump).filePath(name)), test::readText(QDir(firstDump).filePath(name)));
    }
    // Two dumps that both lacked the added row would also be equal, so its presence is checked
    // separately.
    QVERIFY(test::readText(QDir(secondDump).filePath(QStringLiteral("Regulators.tsv"))).contains(QStringLiteral("LM317")));

    // The stored connection itself survives the trip.
    QCOMPARE(storedSetting(second, QStringLiteral("dbConnect")), stored);
}

// The current password comes from the environment and the new one from the first line of standard
// input. Afterwards the new one must open the file and the old one must not.
void tst_KelvaneDbTool::rekeyChangesThePassword()
{
    const QString file = m_dir.filePath(QStringLiteral("rekey.cfg"));
    QVERIFY(create(file));

    // An empty new password changes nothing.
    QCOMPARE(tool({QStringLiteral("rekey"), file}, ToolPassword, "\n").status, 1);
    // Opening with the old password shows that the refused change left the file usable.
    QCOMPARE(tool({QStringLiteral("query"), file, MainMenuButtons}).status, 0);

    const Run rekey = tool({QStringLiteral("rekey"), file}, ToolPassword, NewPassword.toUtf8() + '\n');
    QCOMPARE(rekey.status, 0);

    const Run fresh = tool({QStringLiteral("query"), file, MainMenuButtons}, NewPassword);
    QCOMPARE(fresh.status, 0);
    QCOMPARE(linesOf(fresh.out).size(), 9);

    const Run old = tool({QStringLiteral("query"), file, MainMenuButtons}, ToolPassword);
    QCOMPARE(old.status, 1);
    QVERIFY(!old.err.isEmpty());
}

void tst_KelvaneDbTool::buildControlDatabaseListsTheMainMenu()
{
    // The null password leaves the variable unset, so this run opens the build's own database with
    // the default password.
    const Run run = tool({QStringLiteral("query"), QStringLiteral(KV_BUILD_DIR "/Kelvane.cfg"), MainMenuButtons}, QString());
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QStringList lines = linesOf(run.out);
    QCOMPARE(lines.size(), 9);
    QCOMPARE(buttonIndexes(lines), QStringList({"0", "1", "2", "3", "4", "5", "6", "7"}));
}

// Breaks one value in a copy of the seed, so that create fails while reading its input, then
// checks that the target folder holds nothing and that the same path can still be used.
void tst_KelvaneDbTool::failedCreateLeavesNoFile()
{
    const QString seed = m_dir.filePath(QStringLiteral("bad-seed"));
    const QString target = m_dir.filePath(QStringLiteral("failed-create"));
    QVERIFY(QDir().mkpath(seed));
    QVERIFY(QDir().mkpath(target));
    const QDir data(QStringLiteral(KV_DATA_DIR));
    for (const QString &name : data.entryList(QDir::Files))
        QVERIFY(QFile::copy(data.filePath(name), QDir(seed).filePath(name)));
    // QFile::copy keeps permissions, so the copy may be read-only like its source. Removing it
    // first avoids having to write into it.
    QFile::remove(QDir(seed).filePath(QStringLiteral("Timers.tsv")));
    test::writeText(QDir(seed).filePath(QStringLiteral("Timers.tsv")), QStringLiteral("ID\tRMin\n1\tinf\n"));
    const QString file = QDir(target).filePath(QStringLiteral("Kelvane.cfg"));

    const Run failed = tool({QStringLiteral("create"), file, seed});
    QCOMPARE(failed.status, 1);
    QVERIFY2(failed.err.contains(QStringLiteral("Timers.tsv line 2, column 2 (RMin)")), qPrintable(failed.err));
    // Hidden entries are included, so a leftover temporary file would be noticed too.
    QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    // create refuses an existing file, so success here also shows that the failed attempt left
    // nothing at this path.
    QVERIFY(create(file));
    QCOMPARE(tool({QStringLiteral("query"), file, MainMenuButtons}).status, 0);
}

void tst_KelvaneDbTool::unreadableFilesAreNamed_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    // Each pair is a way to spoil the file and the words expected after its name. Some texts are
    // only the beginning of the message, such as "is damaged (", because what follows can vary.
    const QList<std::pair<QString, QString>> kinds = {
        {QStringLiteral("empty"), QStringLiteral("is empty (0 bytes)")},
        {QStringLiteral("one byte"), QStringLiteral("is not a database file or is damaged (1 byte)")},
        {QStringLiteral("random"), QStringLiteral("is not a database file")},
        {QStringLiteral("plain"), QStringLiteral("is a plain database without encryption")},
        {QStringLiteral("damaged"), QStringLiteral("is damaged (")},
        {QStringLiteral("folder"), QStringLiteral("is a folder, not a database file")},
        {QStringLiteral("named pipe"), QStringLiteral("is a named pipe (FIFO), not a database file")},
        {QStringLiteral("link to a device"), QStringLiteral("is a link to a device ('/dev/zero'), not a database file")}};
    // Four commands times eight kinds give 32 rows, named like "query empty" or "rekey folder".
    for (const QString command : {"query", "dump", "load", "rekey"})
        for (const auto &[kind, why] : kinds)
            QTest::addRow("%s %s", qPrintable(command), qPrintable(kind)) << command << kind << why;
}

void tst_KelvaneDbTool::unreadableFilesAreNamed()
{
    QFETCH(QString, command);
    QFETCH(QString, kind);
    QFETCH(QString, why);
    const QString file = m_dir.filePath(QStringLiteral("%1-%2.cfg").arg(command, kind));
    if (kind == QLatin1String("plain")) {
        // The empty password makes a database without encryption. The connection is released
        // before the tool opens the file.
        Connection::createDatabase(file, QString());
        Connection::releaseSharedConnections();
    } else if (kind == QLatin1String("random")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The length 20 is given explicitly; repeated 37 times this makes 740 bytes that do not
        // begin with a database header.
        f.write(QByteArray("\x93\x11 not a database \xfe\x01", 20).repeated(37));
    } else {
        // This kind starts from a proper database, while the others are made from nothing.
        if (kind == QLatin1String("damaged"))
            QVERIFY(create(file));
        test::makeUnusableDatabase(file, kind, ToolPassword);
    }
    // Taken before the run and compared at the end: a command that refuses a file must leave it as
    // it found it.
    const QByteArray before = test::snapshotOf(file);

    // The remaining arguments are valid ones, so the failure can only come from the file. rekey
    // needs no more than the file name.
    QStringList arguments{command, file};
    if (command == QLatin1String("query"))
        arguments << MainMenuButtons;
    else if (command == QLatin1String("dump"))
        arguments << m_dir.filePath(QStringLiteral("dump-") + kind);
    else if (command == QLatin1String("load"))
        arguments << QStringLiteral(KV_DATA_DIR);
    // The input matters for rekey, which refuses an empty new password with status 1 as well and
    // would then fail for the wrong reason.
    const Run run = tool(arguments, ToolPassword, NewPassword.toUtf8() + '\n');
    QCOMPARE(run.status, 1);
    // The message shows the path in single quotes, with the reason directly after the closing one.
    QVERIFY2(run.err.contains(file + QStringLiteral("' ") + why), qPrintable(run.err));
    QVERIFY(!run.err.contains(QStringLiteral("Password changed")));
    QVERIFY(!run.out.contains(QStringLiteral("rows loaded")));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(test::snapshotOf(file), before);
}

// What could not be printed is a failure: the status is not 0.
void tst_KelvaneDbTool::unwritableOutputFails()
{
    const QString file = m_dir.filePath(QStringLiteral("output.cfg"));
    QVERIFY(create(file));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELVANE_DB_PASSWORD"), ToolPassword);
    QProcess process;
    process.setProcessEnvironment(environment);
    // Every write to this Linux device fails as if the disk were full. tool() reads standard
    // output through a pipe, so this test sets up its own process; the error stream stays
    // readable.
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(KV_BUILD_DIR "/kelvane-db"), {QStringLiteral("query"), file, MainMenuButtons});
    QVERIFY(process.waitForFinished(120000));
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    // Checked before the exit code, which has no meaning after a crash.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(errors.contains(QStringLiteral("could not be written")), qPrintable(errors));
}

void tst_KelvaneDbTool::loadFromABadFolderIsAnError_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QString>("fileName");  // written into the folder when given
    QTest::addColumn<QString>("named");
    QTest::newRow("missing folder") << "no-such-folder" << "" << "no-such-folder";
    QTest::newRow("empty folder") << "empty-folder" << "" << "empty-folder";
    // The name differs from Timers.tsv only in its first letter. On a file system that tells case
    // apart it is another file, and the message must point to it instead of passing over it.
    QTest::newRow("name differs in case") << "case-folder" << "timers.tsv" << "case-folder/timers.tsv";
}

void tst_KelvaneDbTool::loadFromABadFolderIsAnError()
{
    QFETCH(QString, folderName);
    QFETCH(QString, fileName);
    QFETCH(QString, named);
    const QString file = m_dir.filePath(QStringLiteral("load-%1.cfg").arg(folderName));
    QVERIFY(create(file));
    const QString folder = m_dir.filePath(folderName);
    // Every row but the first needs the folder to exist.
    if (folderName != QLatin1String("no-such-folder"))
        QVERIFY(QDir().mkpath(folder));
    if (!fileName.isEmpty())
        test::writeText(QDir(folder).filePath(fileName), QStringLiteral("ID\tRMin\n1\t100\n"));

    const Run run = tool({QStringLiteral("load"), file, folder});
    QCOMPARE(run.status, 1);
    // The full path is expected, so the user can tell which folder or file was meant.
    QVERIFY2(run.err.contains(m_dir.filePath(named)), qPrintable(run.err));
    QVERIFY(!run.out.contains(QStringLiteral("rows loaded")));
}

void tst_KelvaneDbTool::rekeyOfAReadOnlyFileOrFolderFails_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("read-only file") << false;
    QTest::newRow("read-only folder") << true;
}

void tst_KelvaneDbTool::rekeyOfAReadOnlyFileOrFolderFails()
{
    QFETCH(bool, readOnlyFolder);
    // Each row gets a folder of its own, since both create a file called Kelvane.cfg.
    const QString folder = m_dir.filePath(readOnlyFolder ? QStringLiteral("locked-folder") : QStringLiteral("locked-file"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("Kelvane.cfg"));
    QVERIFY(create(file));
    const QString readOnly = readOnlyFolder ? folder : file;
    const QFileDevice::Permissions permissions = QFile::permissions(readOnly);
    // Only reading and execution remain. A folder needs the execute permission, or the file inside
    // it could not be reached at all.
    QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::ExeUser));

    const Run rekey = tool({QStringLiteral("rekey"), file}, ToolPassword, NewPassword.toUtf8() + '\n');
    // Restored before any result is checked: a failed check leaves the function, and a locked
    // folder could not be emptied when m_dir is removed.
    QVERIFY(QFile::setPermissions(readOnly, permissions));
    QVERIFY(rekey.status != 0);
    QVERIFY2(rekey.err.contains(QStringLiteral("read-only")), qPrintable(rekey.err));
    QVERIFY2(!rekey.err.contains(QStringLiteral("Password changed")), qPrintable(rekey.err));
    // The old password must still open the file and the new one must not, so a change that was
    // only half made would show.
    QCOMPARE(tool({QStringLiteral("query"), file, MainMenuButtons}).status, 0);
    QCOMPARE(tool({QStringLiteral("query"), file, MainMenuButtons}, NewPassword).status, 1);
}

void tst_KelvaneDbTool::rekeyDropsTheCarriageReturnOfCrLf()
{
    const QString file = m_dir.filePath(QStringLiteral("crlf.cfg"));
    QVERIFY(create(file));
    // If the "\r" were kept, it would become the last character of the password, and the query
    // below with NewPassword alone would fail.
    QCOMPARE(tool({QStringLiteral("rekey"), file}, ToolPassword, NewPassword.toUtf8() + "\r\n").status, 0);
    const Run fresh = tool({QStringLiteral("query"), file, MainMenuButtons}, NewPassword);
    QVERIFY2(fresh.status == 0, qPrintable(fresh.err));
    QCOMPARE(linesOf(fresh.out).size(), 9);
}

void tst_KelvaneDbTool::createAndDumpWritePrivateFiles()
{
    const QString file = m_dir.filePath(QStringLiteral("private.cfg"));
    const QString dump = m_dir.filePath(QStringLiteral("private-dump"));
    QVERIFY(create(file));
    QCOMPARE(tool({QStringLiteral("dump"), file, dump}).status, 0);
    const QStringList files = QDir(dump).entryList(QDir::Files | QDir::Hidden);
    // INIFile.tsv holds the stored connection. Its presence also shows that the loop below has
    // files to look at.
    QVERIFY(files.contains(QStringLiteral("INIFile.tsv")));
    // Covers reading and writing by the group and by others; execute permissions are not looked
    // at.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    QVERIFY(!(QFile::permissions(file) & others));
    for (const QString &name : files)
        QVERIFY2(!(QFile::permissions(QDir(dump).filePath(name)) & others), qPrintable(name));
}

// Status 2 stands for arguments the tool does not accept and 1 for a file it could not write.
// "list.PDF" checks that the case of the extension does not matter.
void tst_KelvaneDbTool::reportWritesTheNumberedReport_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected");  // in the file written, or in the message
    QTest::newRow("1 resistor list") << "1" << "list.pdf" << 0 << "Standard Resistor Values";
    QTest::newRow("2 capacitor list") << "2" << "list.PDF" << 0 << "(P) = Polypropylene Capacitor";
    QTest::newRow("3 amplifier sheet") << "3" << "sheet.pdf" << 0 << "Input Impedance:";
    QTest::newRow("1 as text") << "1" << "list.txt" << 0 << "10 M Ohms";
    QTest::newRow("4 has no report") << "4" << "none.pdf" << 2 << "report number";
    QTest::newRow("0 has no report") << "0" << "none.pdf" << 2 << "report number";
    QTest::newRow("not a number") << "one" << "none.pdf" << 2 << "report number";
    QTest::newRow("other output kind") << "1" << "none.doc" << 2 << ".pdf or .txt";
    QTest::newRow("unwritable output") << "1" << "no/such/folder/none.pdf" << 1 << "none.pdf";
}

void tst_KelvaneDbTool::reportWritesTheNumberedReport()
{
    QFETCH(QString, number);
    QFETCH(QString, output);
    QFETCH(int, status);
    QFETCH(QString, expected);
    const QString file = m_dir.filePath(QStringLiteral("report.cfg"));
    // The rows share one database, as reports only read it; the first row builds it.
    if (!QFile::exists(file))
        QVERIFY(create(file));
    const QString out = m_dir.filePath(output);
    // A file from an earlier run must not be taken for the result of this one.
    QFile::remove(out);
    const Run run = tool({QStringLiteral("report"), file, number, out});
    QCOMPARE(run.status, status);
    if (status != 0) {
        // A refused or failed report must not leave an output file behind.
        QVERIFY(!QFile::exists(out));
        QVERIFY2(run.err.contains(expected), qPrintable(run.err));
        return;
    }
    QString text;
    if (output.endsWith(QLatin1String(".txt"))) {
        QFile written(out);
        QVERIFY(written.open(QIODevice::ReadOnly));
        text = QString::fromUtf8(written.readAll());
    } else {
        // Stands after the status check, so a machine without pdftotext still tests that the
        // report is written and skips only the look at its text.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QProcess pdftotext;
        // The final "-" sends the text to standard output, so no second file is needed.
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), out, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    }
    QVERIFY2(text.contains(expected), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("Report Printed on ")));
}

// An administrator sets up a shared database with the same commands, the
// ODBC connection string in place of the file.
// A preview writes nothing; the fill adds what is missing, and kelvane-calc
// then rounds to the new parts.
void tst_KelvaneDbTool::seriesFillsTheCatalogue()
{
    const QString file = m_dir.filePath(QStringLiteral("series.cfg"));
    QVERIFY(create(file));
    // Asks kelvane-calc for the standard resistor for 4990, using the database this test fills.
    // The answer shows which parts the catalogue holds at that moment.
    const auto stdResistor = [&] {
        QProcess calc;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KELVANE_DB_PASSWORD"), ToolPassword);
        calc.setProcessEnvironment(environment);
        calc.start(QStringLiteral(KV_BUILD_DIR "/kelvane-calc"), {QStringLiteral("--database"), file, QStringLiteral("std-resistor"), QStringLiteral("4990")});
        calc.waitForFinished(60000);
        return QString::fromUtf8(calc.readAllStandardOutput());
    };
    // E96 has 96 values in a decade, and the upper bound 10k belongs to the range as well, which
    // makes 97.
    const QStringList e96 = {QStringLiteral("series"), file, QStringLiteral("resistors"), QStringLiteral("E96"), QStringLiteral("--from"),
                             QStringLiteral("1k"), QStringLiteral("--to"), QStringLiteral("10k")};
    Run run = tool(e96 + QStringList{QStringLiteral("--preview")});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(QLatin1String("add\t4.99 K Ohms\n")) && run.out.contains(QLatin1String("there\t1.0 K Ohms\n")), qPrintable(run.out));
    // The counts must add up: 7 already there and 90 to add are the 97 in range.
    QVERIFY2(run.out.endsWith(QLatin1String("97 values, 7 already there, 90 to add (nothing written)\n")), qPrintable(run.out));
    // The preview listed 4.99 K Ohms as missing, yet rounding still ends at 5100, so nothing was
    // written.
    QCOMPARE(stdResistor(), QStringLiteral("value\t5100\ntext\t5.1 K Ohms\n"));

    run = tool(e96);
    QVERIFY2(run.out.endsWith(QLatin1String("97 values, 7 already there, 90 added\n")), qPrintable(run.out));
    // Now 4990 is a part of its own and is returned unchanged.
    QCOMPARE(stdResistor(), QStringLiteral("value\t4990\ntext\t4.99 K Ohms\n"));
    // Running the same fill again finds all 97 values and adds none, so a repeat creates no
    // duplicates.
    run = tool(e96);
    QVERIFY2(run.out.endsWith(QLatin1String("97 values, 97 already there, 0 added\n")), qPrintable(run.out));
}

void tst_KelvaneDbTool::seriesRefusesWhatItCannotFill_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such series") << QStringList{"resistors", "E7"} << "the series is E3";
    QTest::newRow("no such table") << QStringList{"LEDs", "E12"} << "fills resistors or capacitors";
    QTest::newRow("capacitors without a kind") << QStringList{"capacitors", "E12"} << "need --kind";
    QTest::newRow("a kind for resistors") << QStringList{"resistors", "E12", "--kind", "ceramic"} << "--kind is for capacitors";
    // The value can be read as a number, but its unit is one of current.
    QTest::newRow("a bound of another unit") << QStringList{"resistors", "E12", "--from", "10 mA"} << "--from is a positive resistance";
    // The bounds are in reverse order, so no value lies between them.
    QTest::newRow("an empty range") << QStringList{"resistors", "E12", "--from", "1M", "--to", "1k"} << "no values";
    QTest::newRow("an unknown option") << QStringList{"resistors", "E12", "--all"} << "not --all";
}

void tst_KelvaneDbTool::seriesRefusesWhatItCannotFill()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const QString file = m_dir.filePath(QStringLiteral("refused.cfg"));
    // One database serves all rows because each of them must be refused without changing it.
    if (!QFile::exists(file))
        QVERIFY(create(file));
    // The printed row count is compared as text before and after, to show that a refusal added no
    // resistors.
    const QString before = tool({QStringLiteral("query"), file, QStringLiteral("SELECT Count(*) FROM Resistors")}).out;
    const Run run = tool(QStringList{QStringLiteral("series"), file} + arguments);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(tool({QStringLiteral("query"), file, QStringLiteral("SELECT Count(*) FROM Resistors")}).out, before);
}

// Takes the shared database through create, query, dump, load and series in turn. The steps build
// on each other: every command after the first successful create works on the tables it made.
void tst_KelvaneDbTool::sharedDatabaseOnAServer()
{
    KV_REQUIRE_MARIADB();
    ServerDatabase server(false);
    const QString password = connectionValue(server.connectString(), QStringLiteral("PWD"));
    // An empty password would be found in every text, as contains("") is true, and the search at
    // the end would fail for no reason.
    QVERIFY(!password.isEmpty());

    // The login password on the command line is refused before any connection.
    Run run = tool({QStringLiteral("create"), server.connectString(), QStringLiteral(KV_DATA_DIR)});
    // Status 2 marks a refused command line, and the message names the variable to use instead.
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(QLatin1String("KELVANE_SERVER_PASSWORD")), qPrintable(run.err));

    // Without it and without KELVANE_SERVER_PASSWORD the server refuses the login.
    const QString connect = withoutConnectionKeys(server.connectString(), {QStringLiteral("PWD")});
    run = tool({QStringLiteral("query"), connect, MainMenuButtons});
    // m_serverPassword is still null at this point, so tool() leaves the variable unset.
    QCOMPARE(run.status, 1);

    // From here on tool() passes the login password in the environment, until cleanup() clears it.
    m_serverPassword = password;
    run = tool({QStringLiteral("create"), connect, QStringLiteral(KV_DATA_DIR)});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    run = tool({QStringLiteral("query"), connect, MainMenuButtons});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.out.count(QLatin1Char('\n')), 9);
    QVERIFY(run.out.startsWith(QLatin1String("ID\tFormName\tIsActive\tIndex\t")));

    // A second create changes nothing and says so; the password is never printed.
    run = tool({QStringLiteral("create"), connect, QStringLiteral(KV_DATA_DIR)});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QLatin1String("nothing was changed")), qPrintable(run.err));

    run = tool({QStringLiteral("dump"), connect, m_dir.filePath(QStringLiteral("shared"))});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // Cuts the dumped table down to one row. The query after the load must print that row alone,
    // so load replaces the rows of a table and does not add to them.
    writeText(m_dir.filePath(QStringLiteral("shared/Wattage.tsv")), QStringLiteral("ID\tValue\tDescription\n1\t0.25\t1/4 Watt\n"));
    run = tool({QStringLiteral("load"), connect, m_dir.filePath(QStringLiteral("shared"))});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    run = tool({QStringLiteral("query"), connect, QStringLiteral("SELECT Description FROM Wattage")});
    QCOMPARE(run.out, QStringLiteral("Description\n1/4 Watt\n"));

    // 5.1 is the only E24 value between 4.9 and 5.2, so exactly one row is added.
    run = tool({QStringLiteral("series"), connect, QStringLiteral("capacitors"), QStringLiteral("E24"), QStringLiteral("--kind"),
                QStringLiteral("ceramic"), QStringLiteral("--from"), QStringLiteral("4.9u"), QStringLiteral("--to"), QStringLiteral("5.2u")});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(run.out.endsWith(QLatin1String("1 values, 0 already there, 1 added, 0 marked as ceramic\n")), qPrintable(run.out));
    run = tool({QStringLiteral("query"), connect, QStringLiteral("SELECT Value, Ceramic, Electrolytic FROM Capacitors WHERE Value = 5.1")});
    // The new part carries the kind it was added for and no mark for the other one.
    QCOMPARE(run.out, QStringLiteral("Value\tCeramic\tElectrolytic\n5.1\t1\t0\n"));

    // The server's password is known only at run time and is not in Secrets, so cleanup() would
    // not look for it.
    for (const QString &printed : std::as_const(m_printed))
        QVERIFY(!printed.contains(password));
}

// The command line of every process is open to all users, and its environment
// and memory to the processes of its user: while the tool waits for a server,
// neither shows the login password, and no core file could be made of it.
void tst_KelvaneDbTool::aRunningToolKeepsItsPasswordsFromOthers()
{
    // As root, the tool runs as "nobody", since root may read everything.
    const QStringList asUser = ::geteuid() == 0 ? QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                                                              QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")}
                                                : QStringList{};
    if (!asUser.isEmpty() && QStandardPaths::findExecutable(asUser[0]).isEmpty())
        QSKIP("setpriv is not installed");
    QTcpServer silent;  // accepts the connection and never answers
    // No port is given, so the system picks a free one, which goes into the connection string
    // below.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    const QString password = QStringLiteral("Login-Secret-6620");
    m_serverPassword = password;
    const QString connect =
        QStringLiteral("DRIVER={MariaDB Unicode};SERVER=127.0.0.1;PORT=%1;DATABASE=kelvane;UID=desk;").arg(silent.serverPort());

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELVANE_SERVER_PASSWORD"), password);
    // The tool may run as another user here, so its home and working directory do not depend on
    // folders of the user who runs the tests.
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/nonexistent"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QStringLiteral("/"));
    // setpriv replaces itself with the command it is given, so the process id used below is that
    // of the tool.
    const QStringList command = asUser + QStringList{QStringLiteral(KV_BUILD_DIR "/kelvane-db"), QStringLiteral("query"), connect,
                                                     QStringLiteral("SELECT 1")};
    process.start(command[0], command.mid(1));
    QVERIFY(process.waitForStarted(30000));
    // Failed checks return early, and the tool would go on waiting for the silent server. The
    // guard ends it on every way out.
    const auto stop = qScopeGuard([&] {
        process.kill();
        process.waitForFinished(30000);
    });
    // The arriving connection shows that the tool is past its start and waiting for the server,
    // which is the moment to be examined.
    QVERIFY2(silent.waitForNewConnection(30000), qPrintable(QString::fromUtf8(process.readAllStandardError())));

    const QString proc = QStringLiteral("/proc/%1/").arg(process.processId());
    QFile commandLine(proc + QStringLiteral("cmdline"));
    QVERIFY(commandLine.open(QIODevice::ReadOnly));
    const QString shown = QString::fromUtf8(commandLine.readAll());
    // Proves that the connection argument was really read. Without this, an empty text would pass
    // the next check.
    QVERIFY(shown.contains(QLatin1String("UID=desk")));
    QVERIFY(!shown.contains(password));
    QFile limits(proc + QStringLiteral("limits"));
    QVERIFY(limits.open(QIODevice::ReadOnly));
    // The two zeros are the soft and the hard limit. With the hard one at zero, a process without
    // privileges cannot raise the other again.
    QVERIFY2(QString::fromUtf8(limits.readAll()).contains(QRegularExpression(QStringLiteral("Max core file size +0 +0 "))),
             "core files are allowed");
    // Another process of the same user cannot read the environment.
    QProcess reader;
    // Runs cat under the same user as the tool; reading as root would succeed and say nothing
    // about other processes of that user.
    const QStringList read = asUser + QStringList{QStringLiteral("cat"), proc + QStringLiteral("environ")};
    reader.start(read[0], read.mid(1));
    QVERIFY(reader.waitForFinished(30000));
    // cat has to fail, and the output is searched as well in case part of it was read before the
    // failure.
    QVERIFY(reader.exitCode() != 0);
    QVERIFY(!reader.readAllStandardOutput().contains(password.toUtf8()));
}

// A QCoreApplication is enough for the processes and the TCP server used here, so no display is
// needed.
QTEST_GUILESS_MAIN(tst_KelvaneDbTool)
#include "tst_KelvaneDbTool.moc"
