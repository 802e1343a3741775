// Where the program's files live, the user's copy of the catalogue, and its
// refresh from a newer shipped catalogue.
#include "calc/PartsTables.h"
#include "core/CatalogueFiles.h"
#include "core/ControlDatabase.h"
#include "core/DataAccess.h"
#include "core/ProgramFiles.h"
#include "core/RunLog.h"
#include "core/Settings.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

#include <QtTest>

#include <unistd.h>

using namespace kv;
using namespace kv::test;

// addColumn and QFETCH pass the enum through Qt's metatype system, and this macro declares it
// there. The macro has to stand outside any namespace, which is why the type is written with its
// full name.
Q_DECLARE_METATYPE(kv::ProgramFile)

namespace {

// A seed folder: a copy of data/ whose files can be changed.
class SeedFolder
{
public:
    // Takes only the files directly in data/, no subfolders. Each test that changes the seed works
    // on its own copy, so data/ itself stays as it is for the other tests.
    SeedFolder()
    {
        const QDir data(QStringLiteral(KV_DATA_DIR));
        for (const QString &name : data.entryList(QDir::Files))
            QFile::copy(data.filePath(name), m_dir.filePath(name));
    }
    QString path() const { return m_dir.path(); }
    void append(const QString &file, const QString &line)
    {
        // Reads and rewrites the whole file. The file must already end in a line break, or the new
        // row would run on from the last one.
        writeText(m_dir.filePath(file), readText(m_dir.filePath(file)) + line + QLatin1Char('\n'));
    }
    void replace(const QString &file, const QString &from, const QString &to)
    {
        QString text = readText(m_dir.filePath(file));
        // Without this check a reworded data file would leave the seed unchanged, and the stamp
        // and refresh tests would compare two equal catalogues. A failure here is recorded but
        // returns only from replace(), so the calling test runs on.
        QVERIFY(text.contains(from));
        writeText(m_dir.filePath(file), text.replace(from, to));
    }

private:
    // Deletes the folder when it goes out of scope, so a SeedFolder must outlive the SeedStamp and
    // CreateCatalogue calls that are given its path().
    QTemporaryDir m_dir;
};

std::shared_ptr<Connection> openFile(const QString &path)
{
    // The fixture's password.
    const QString password = app().program.DefaultDbPassword;
    return Connection::openDatabase(path, false, false, QStringLiteral(";PWD=") + quoteConnectionValue(password) + QLatin1Char(';'));
}

// Gives the first column of the first row. With no row it gives an invalid QVariant, which reads
// as 0 or an empty string, so a check against 0 should ask for a count(*), which always returns a
// row.
QVariant value(const QString &file, const QString &sql)
{
    auto db = openFile(file);
    Recordset rs = db->queryNative(sql);
    return rs.eof() ? QVariant() : rs.field(0);
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// one it is named after. Each test builds its own ProgramFolder, but app(), the run log and the
// shared connections are common to the whole process.
class tst_ProgramFiles : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and each data row, even a failed one, so that no shared
    // connection to a deleted folder is carried into the next test.
    void cleanup() { Connection::releaseSharedConnections(); }

    // Covers the six files in both layouts. Beside the program, the shipped catalogue and the
    // user's catalogue are one and the same file; apart, only the shipped one stays in {P} and the
    // other five move to {W}.
    void whereFilesLive_data()
    {
        QTest::addColumn<bool>("apart");
        QTest::addColumn<ProgramFile>("file");
        QTest::addColumn<QString>("expected");  // "{P}" the program's folder, "{W}" the written files' folder

        QTest::newRow("shipped catalogue, beside") << false << ProgramFile::ShippedCatalogue << "{P}Kelvane.cfg";
        QTest::newRow("catalogue, beside") << false << ProgramFile::Catalogue << "{P}Kelvane.cfg";
        QTest::newRow("run log, beside") << false << ProgramFile::RunLog << "{P}Kelvane.log";
        QTest::newRow("error log copy, beside") << false << ProgramFile::ErrorLogCopy << "{P}KelvaneError.log";
        QTest::newRow("updates, beside") << false << ProgramFile::Updates << "{P}Updates/";
        QTest::newRow("pdf, beside") << false << ProgramFile::DefaultPdf << "{P}Kelvane.pdf";
        QTest::newRow("shipped catalogue, apart") << true << ProgramFile::ShippedCatalogue << "{P}Kelvane.cfg";
        QTest::newRow("catalogue, apart") << true << ProgramFile::Catalogue << "{W}Kelvane.cfg";
        QTest::newRow("run log, apart") << true << ProgramFile::RunLog << "{W}Kelvane.log";
        QTest::newRow("error log copy, apart") << true << ProgramFile::ErrorLogCopy << "{W}KelvaneError.log";
        QTest::newRow("updates, apart") << true << ProgramFile::Updates << "{W}Updates/";
        QTest::newRow("pdf, apart") << true << ProgramFile::DefaultPdf << "{W}Kelvane.pdf";
    }

    void whereFilesLive()
    {
        QFETCH(bool, apart);
        QFETCH(ProgramFile, file);
        QFETCH(QString, expected);
        ProgramFolder folder;
        QTemporaryDir user;
        // folder.path() already ends in a slash and QTemporaryDir's path does not, so only the
        // latter gets one. The expected texts rely on this: "{P}Kelvane.cfg" has no separator of
        // its own.
        const QString written = apart ? user.path() + QLatin1Char('/') : folder.path();
        expected.replace(QStringLiteral("{P}"), folder.path()).replace(QStringLiteral("{W}"), written);
        QCOMPARE(ProgramFilePath(file, folder.path(), QStringLiteral("Kelvane"), written), expected);
    }

    void shippedCatalogueFoundWithoutRegardToCase()
    {
        ProgramFolder folder;
        // On a file system that tells case apart, the exact name Kelvane.cfg no longer exists
        // after this, so only a search that ignores case can find the catalogue.
        QVERIFY(QFile::rename(folder.databaseFile(), folder.file(QStringLiteral("KELVANE.CFG"))));
        QTemporaryDir user;
        const QString written = user.path() + QLatin1Char('/');
        QCOMPARE(ProgramFilePath(ProgramFile::ShippedCatalogue, folder.path(), QStringLiteral("Kelvane"), written),
                 folder.file(QStringLiteral("KELVANE.CFG")));
        // The user's folder is empty here, so the name can only come from the shipped file: the
        // copy takes over its spelling, KELVANE.CFG.
        QCOMPARE(ProgramFilePath(ProgramFile::Catalogue, folder.path(), QStringLiteral("Kelvane"), written), written + QStringLiteral("KELVANE.CFG"));
    }

    void writableProgramFolderKeepsEverythingBeside()
    {
        ProgramFolder folder;
        if (!FolderIsWritable(folder.path()))
            QSKIP("the temporary folder cannot be written");
        QVERIFY(!UsesUserDataFolder());
        QCOMPARE(WrittenFilesFolder(), folder.path());
        QCOMPARE(LocalControlFile(), folder.databaseFile());
        QCOMPARE(runLogPath(), folder.file(QStringLiteral("Kelvane.log")));
        OpenControlDatabase();
        // The log is closed before it is read, so that the test looks at a finished file.
        closeRunLog();
        const QStringList lines = readText(runLogPath()).split(QStringLiteral("\r\n"));
        // QStringList::contains compares whole elements, so the line must match from end to end,
        // and the log must end its lines with CR LF for the split above to isolate it.
        QVERIFY(lines.contains(QStringLiteral("Files Folder (program's folder): '%1'").arg(folder.path())));
        // Nothing was copied anywhere.
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.cfg")}, QDir::Files), QStringList{QStringLiteral("Kelvane.cfg")});
    }

    void readOnlyProgramFolderUsesTheUsersDataFolder()
    {
        ProgramFolder folder;
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/');
        // Starts without a data folder, so that a catalogue or log left by an earlier run cannot
        // pass for one written here.
        QDir(data).removeRecursively();
        // Without the write permission the folder can still be listed and entered and its files
        // opened, but nothing can be created in it.
        QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Runs on every way out, including QSKIP and a failed check, which both return from the
        // function. It is declared after folder and so runs before folder is destroyed; a
        // read-only folder could not be emptied.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QDir(data).removeRecursively();
        });
        if (::geteuid() == 0)
            QSKIP("runs as root, who may write any folder; tst_Installed starts the installed program as another user");
        QVERIFY(UsesUserDataFolder());
        QCOMPARE(WrittenFilesFolder(), data);
        QCOMPARE(LocalControlFile(), data + QStringLiteral("Kelvane.cfg"));

        OpenControlDatabase();
        QVERIFY(folder.endings.isEmpty());
        QVERIFY(QFileInfo(data + QStringLiteral("Kelvane.cfg")).isFile());
        // The settings row is saved in the user's copy; the shipped file is unchanged.
        app().settings.Interval = 7;
        // The shipped Interval is 30, so the two queries below tell the files apart: 7 in the
        // user's copy shows that the save arrived, and 30 in the shipped file shows that it went
        // nowhere else.
        rtnSaveINIData(4, 0);
        QCOMPARE(value(data + QStringLiteral("Kelvane.cfg"), QStringLiteral("SELECT \"Interval\" FROM INIFile")).toInt(), 7);
        QCOMPARE(value(folder.databaseFile(), QStringLiteral("SELECT \"Interval\" FROM INIFile")).toInt(), 30);
        closeRunLog();
        const QString log = readText(data + QStringLiteral("Kelvane.log"));
        QVERIFY2(log.contains(QStringLiteral("Files Folder (user's data folder): '%1'").arg(data)), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("Catalogue copied for this user: ") + data + QStringLiteral("Kelvane.cfg")));
    }

    // The refresh depends on three properties of the stamp checked here: it is repeatable for the
    // same files, CreateCatalogue stores it in the catalogue it builds, and it changes when the
    // text of a seed file changes.
    void createStampsTheSeed()
    {
        SeedFolder seed;
        const int stamp = SeedStamp(seed.path());
        QVERIFY(stamp > 0);
        QCOMPARE(SeedStamp(seed.path()), stamp);
        ProgramFolder folder;
        QCOMPARE(CatalogueStamp(*folder.open()), SeedStamp(QStringLiteral(KV_DATA_DIR)));
        seed.replace(QStringLiteral("LEDs.tsv"), QStringLiteral("3 mm Red, generic"), QStringLiteral("3 mm Red, diffused"));
        QVERIFY(SeedStamp(seed.path()) != stamp);
    }

    void firstStartCopiesTheShippedCatalogue()
    {
        ProgramFolder folder;
        QTemporaryDir user;
        const QString copy = user.filePath(QStringLiteral("Kelvane.cfg"));
        // Makes the shipped file read-only for everybody, its owner included. A copy that simply
        // took over these permissions could not be written by the user.
        QVERIFY(QFile::setPermissions(folder.databaseFile(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        PrepareCatalogue(folder.databaseFile(), copy);
        QVERIFY(QFileInfo(copy).isFile());
        // The user's own file, private, writable even though the shipped one is not.
        QCOMPARE(QFile::permissions(copy) & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        QCOMPARE(value(copy, QStringLiteral("SELECT count(*) FROM Resistors")), value(folder.databaseFile(), QStringLiteral("SELECT count(*) FROM Resistors")));
        closeRunLog();
        QVERIFY(readText(runLogPath()).contains(QStringLiteral("Catalogue copied for this user: ") + copy));
        // A second start leaves the copy as it is.
        const QDateTime made = QFileInfo(copy).lastModified();
        // Marks the copy. Were the second PrepareCatalogue to copy the shipped file again, the
        // shipped Website would replace 'mine'.
        openFile(copy)->executeNative(QStringLiteral("UPDATE INIFile SET Website = 'mine'"));
        PrepareCatalogue(folder.databaseFile(), copy);
        QCOMPARE(value(copy, QStringLiteral("SELECT Website FROM INIFile")).toString(), QStringLiteral("mine"));
        QVERIFY(QFileInfo(copy).lastModified() >= made);
    }

    void newerShippedCatalogueRefreshesTheCopy()
    {
        ProgramFolder folder;  // ships the catalogue of data/
        QTemporaryDir user;
        const QString copy = user.filePath(QStringLiteral("Kelvane.cfg"));
        PrepareCatalogue(folder.databaseFile(), copy);
        {
            // The user's settings, and a part the user added.
            auto db = openFile(copy);
            // Interval and Value are reserved words in standard SQL, so they are written in double
            // quotes as column names; single quotes mark text.
            db->executeNative(QStringLiteral("UPDATE INIFile SET Website = 'https://example.org/mine', \"Interval\" = 7"));
            db->executeNative(QStringLiteral("INSERT INTO Resistors (ID, \"Value\") VALUES (9001, 123456)"));
        }
        // Lets go of the shared connections before the shipped file is removed and built anew
        // under the same path.
        Connection::releaseSharedConnections();

        // The next version of the package ships a changed catalogue.
        SeedFolder seed;
        // One changed description is enough to give the new catalogue another stamp than the copy
        // holds, and that difference calls for the refresh.
        seed.replace(QStringLiteral("LEDs.tsv"), QStringLiteral("3 mm Red, generic"), QStringLiteral("3 mm Red, diffused"));
        QVERIFY(QFile::remove(folder.databaseFile()));
        CreateCatalogue(folder.databaseFile(), folder.password(), seed.path());
        PrepareCatalogue(folder.databaseFile(), copy);

        QCOMPARE(value(copy, QStringLiteral("SELECT Description FROM LEDs WHERE ID = 1")).toString(), QStringLiteral("3 mm Red, diffused (2.0 V, 20 mA)"));
        QCOMPARE(value(copy, QStringLiteral("SELECT Website FROM INIFile")).toString(), QStringLiteral("https://example.org/mine"));
        QCOMPARE(value(copy, QStringLiteral("SELECT \"Interval\" FROM INIFile")).toInt(), 7);
        // The user's settings must replace the shipped row. If both were kept, the two queries
        // above could still pass by reading the right one first.
        QCOMPARE(value(copy, QStringLiteral("SELECT count(*) FROM INIFile")).toInt(), 1);
        QCOMPARE(value(copy, QStringLiteral("SELECT \"Value\" FROM Resistors WHERE ID = 9001")).toDouble(), 123456.0);
        // The extra row is resistor 9001. A larger count would mean that shipped rows had been
        // doubled, a smaller one that some were lost.
        QCOMPARE(value(copy, QStringLiteral("SELECT count(*) FROM Resistors")).toInt(),
                 value(folder.databaseFile(), QStringLiteral("SELECT count(*) FROM Resistors")).toInt() + 1);
        // The copy must take over the new stamp, or every later start would refresh it again.
        QCOMPARE(CatalogueStamp(*openFile(copy)), SeedStamp(seed.path()));
        // The refresh must leave the copy as private as the first copy was: neither group nor
        // others may read it.
        QCOMPARE(QFile::permissions(copy) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        closeRunLog();
        const QString log = readText(runLogPath());
        QVERIFY2(log.contains(QStringLiteral("Catalogue refreshed from the shipped catalogue")), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("kept: 1 settings row(s), 1 added row(s)")));

        // Once refreshed, the next start leaves it alone.
        openFile(copy)->executeNative(QStringLiteral("UPDATE LEDs SET Description = 'edited' WHERE ID = 1"));
        Connection::releaseSharedConnections();
        PrepareCatalogue(folder.databaseFile(), copy);
        QCOMPARE(value(copy, QStringLiteral("SELECT Description FROM LEDs WHERE ID = 1")).toString(), QStringLiteral("edited"));
    }

    // What the user did in the parts window outlives a newer shipped
    // catalogue: a changed part keeps the user's figures, a removed one stays
    // removed, an added one whose ID the new catalogue uses too moves to a
    // free ID; a shipped change to a part the user left alone comes through.
    void partsEditsSurviveTheRefresh()
    {
        ProgramFolder folder;
        QTemporaryDir user;
        const QString copy = user.filePath(QStringLiteral("Kelvane.cfg"));
        PrepareCatalogue(folder.databaseFile(), copy);
        // The highest shipped ID. AddPart hands out the next one, and the new seed below uses that
        // same number to force a clash.
        const int lastResistor = value(copy, QStringLiteral("SELECT max(ID) FROM Resistors")).toInt();
        {
            auto db = openFile(copy);
            PartsRow added;
            added.values[QStringLiteral("Value")] = 4990.0;
            QCOMPARE(AddPart(*db, PartsTable::Resistors, added), qint64(lastResistor + 1));
            for (const PartsRow &led : ReadParts(*db, PartsTable::LEDs))
                if (led.id == 1) {
                    // ChangePart takes the row as it was read as well as the new one, so the edit
                    // is made on a copy and led stays untouched.
                    PartsRow mine = led;
                    mine.values[QStringLiteral("Volts")] = 1.85;
                    ChangePart(*db, PartsTable::LEDs, led, mine);
                }
            for (const PartsRow &resistor : ReadParts(*db, PartsTable::Resistors))
                if (resistor.value(QStringLiteral("Value")).toDouble() == 4700)
                    RemovePart(*db, PartsTable::Resistors, resistor);
        }
        Connection::releaseSharedConnections();

        SeedFolder seed;
        // The new catalogue ships 4870 ohms under the ID that the user's 4990 already has. If the
        // last ID were 100, both would claim 101.
        seed.append(QStringLiteral("Resistors.tsv"), QStringLiteral("%1\t4870").arg(lastResistor + 1));
        // The seed changes LED 2 while the user changed LED 1, so the checks can tell a shipped
        // change coming through from a user's change being kept.
        seed.replace(QStringLiteral("LEDs.tsv"), QStringLiteral("3 mm Green, generic"), QStringLiteral("3 mm Green, diffused"));
        QVERIFY(QFile::remove(folder.databaseFile()));
        CreateCatalogue(folder.databaseFile(), folder.password(), seed.path());
        PrepareCatalogue(folder.databaseFile(), copy);

        // The shipped part wins the disputed ID, and the user's 4990 must turn up exactly once
        // under a higher one.
        QCOMPARE(value(copy, QStringLiteral("SELECT \"Value\" FROM Resistors WHERE ID = %1").arg(lastResistor + 1)).toDouble(), 4870.0);
        QCOMPARE(value(copy, QStringLiteral("SELECT count(*) FROM Resistors WHERE \"Value\" = 4990 AND ID > %1").arg(lastResistor + 1)).toInt(), 1);
        // The new seed still contains the 4700 resistor, so a count of 0 shows that the removal
        // was carried over.
        QCOMPARE(value(copy, QStringLiteral("SELECT count(*) FROM Resistors WHERE \"Value\" = 4700")).toInt(), 0);
        QCOMPARE(value(copy, QStringLiteral("SELECT Volts FROM LEDs WHERE ID = 1")).toDouble(), 1.85);
        QVERIFY(value(copy, QStringLiteral("SELECT Description FROM LEDs WHERE ID = 2")).toString().startsWith(QLatin1String("3 mm Green, diffused")));
        closeRunLog();
        // The added row is the 4990 resistor; the two others are LED 1 with its new voltage and
        // the removed 4700 resistor.
        QVERIFY(readText(runLogPath()).contains(QStringLiteral("1 added row(s), 2 changed or removed part(s)")));
    }

    // PrepareCatalogue must neither throw nor replace a file it cannot open as a database. It
    // leaves the text as it was and reports the reason for not refreshing only in the run log.
    void unreadableCopyIsLeftAsItIs()
    {
        ProgramFolder folder;
        QTemporaryDir user;
        const QString copy = user.filePath(QStringLiteral("Kelvane.cfg"));
        writeText(copy, QStringLiteral("not a database"));
        PrepareCatalogue(folder.databaseFile(), copy);
        QCOMPARE(readText(copy), QStringLiteral("not a database"));
        closeRunLog();
        QVERIFY(readText(runLogPath()).contains(QStringLiteral("Catalogue not refreshed")));
    }
};

// The Q_OBJECT class is defined in this .cpp file, so moc's output for it has to be included
// below; without it the test would not link.
QTEST_MAIN(tst_ProgramFiles)
#include "tst_ProgramFiles.moc"
