// The catalogue files under faults: the catalogue tool killed at random
// moments while it creates, loads or re-keys a file, and the program killed
// while it saves its settings, leave the old or the new content, never a
// damaged file; a full disk leaves the file as it was with a message; a file
// that is cut short, random bytes or a plain database is refused with a clear
// "not a valid catalogue" message.
#include "core/CatalogueFiles.h"
#include "core/ControlDatabase.h"
#include "core/DataAccess.h"
#include "platform/AppError.h"
#include "support/TestSupport.h"

#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kv;
using namespace kv::test;

namespace {

const QString OldPassword = QStringLiteral("old-catalogue-password");
const QString NewPassword = QStringLiteral("new-catalogue-password");
// Kill moments are random but the same in every run (a failure can be repeated).
constexpr quint32 KillSeed = 20261215;
// Killed runs per command; each is checked.
constexpr int KillRuns = 20;

// Every row of every table of a database file, as text; nothing when the file
// does not open with the password or cannot be read whole.
std::optional<QString> contentOf(const QString &file, const QString &password)
{
    std::optional<QString> content;
    try {
        Connection db;
        db.setConnectionString(BuildConnectionString(2, file, password, {}, {}));
        db.open();
        QString text;
        QTextStream out(&text);
        for (const QString &table : db.tableNames()) {
            out << "[" << table << "]\n";
            Recordset rs = db.queryNative(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
            WriteRecordset(rs, out, false);
        }
        out.flush();
        content = text;
    } catch (const AppError &) {
    }
    Connection::releaseSharedConnections();
    return content;
}

void copySeed(const QString &folder)
{
    const QDir data(QStringLiteral(KV_DATA_DIR));
    QDir().mkpath(folder);
    for (const QString &name : data.entryList(QDir::Files))
        QVERIFY(QFile::copy(data.filePath(name), QDir(folder).filePath(name)));
}

// A seed folder whose rows differ from data/: the resistors after the tenth dropped.
QString changedSeed(const QString &folder)
{
    copySeed(folder);
    QFile file(QDir(folder).filePath(QStringLiteral("Resistors.tsv")));
    file.open(QIODevice::ReadOnly);
    const QList<QByteArray> lines = file.readAll().split('\n').mid(0, 11);
    file.close();
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(lines.join('\n') + '\n');
    return folder;
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct Run
{
    int exitCode = -1;
    bool crashed = false;
    QString errors;
};

}  // namespace

class tst_DatabaseFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedToolLeavesOldOrNewContent_data();
    void killedToolLeavesOldOrNewContent();
    void killedSettingsSaveLeavesOneWholeSave();
    void fullDiskLeavesTheFile();
    void unusableFilesAreNotAValidCatalogue_data();
    void unusableFilesAreNotAValidCatalogue();
    void copyOfARunningLoadIsKeptAKilledOnesRemoved();
    void noRoomLeavesNothingBehind_data();
    void noRoomLeavesNothingBehind();

private:
    // Starts the tool; with killAfterMs >= 0 it is killed (SIGKILL) that long
    // after its start; with fileSizeLimit >= 0 it may not write files larger than
    // that (as if the disk were full there: a write beyond fails with EFBIG).
    Run tool(const QStringList &arguments, const QString &password, const QByteArray &input = {}, int killAfterMs = -1,
             qint64 fileSizeLimit = -1);

    QTemporaryDir m_dir;
    QString m_template;        // built from data/ with OldPassword
    QString m_oldContent;      // its content
    QString m_changedSeed;     // a seed folder with other rows
    QString m_changedContent;  // the content after loading it
    QMap<QString, qint64> m_dumpSizes;  // the files of a dump of m_template, by name
};

Run tst_DatabaseFaults::tool(const QStringList &arguments, const QString &password, const QByteArray &input, int killAfterMs,
                             qint64 fileSizeLimit)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELVANE_DB_PASSWORD"), password);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_dir.path());
    if (fileSizeLimit >= 0)
        process.setChildProcessModifier([fileSizeLimit] {
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit fails instead of ending the process
        });
    process.start(QStringLiteral(KV_BUILD_DIR "/kelvane-db"), arguments);
    process.waitForStarted();
    if (!input.isEmpty()) {
        process.write(input);
        process.waitForBytesWritten();
        process.closeWriteChannel();
    }
    if (killAfterMs >= 0) {
        QThread::msleep(killAfterMs);
        process.kill();
    }
    process.waitForFinished(120000);
    Run run;
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

void tst_DatabaseFaults::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_template = m_dir.filePath(QStringLiteral("template.cfg"));
    CreateCatalogue(m_template, OldPassword, QStringLiteral(KV_DATA_DIR));
    Connection::releaseSharedConnections();
    m_oldContent = contentOf(m_template, OldPassword).value_or(QString());
    QVERIFY(m_oldContent.contains(QLatin1String("[Resistors]")));
    m_changedSeed = changedSeed(m_dir.filePath(QStringLiteral("changed")));
    const QString changed = m_dir.filePath(QStringLiteral("changed.cfg"));
    QFile::copy(m_template, changed);
    LoadCatalogueFile(changed, OldPassword, m_changedSeed);
    Connection::releaseSharedConnections();
    m_changedContent = contentOf(changed, OldPassword).value_or(QString());
    QVERIFY(!m_changedContent.isEmpty());
    QVERIFY(m_changedContent != m_oldContent);
    const QString dump = m_dir.filePath(QStringLiteral("reference-dump"));
    DumpCatalogue(*Connection::openDatabase(m_template, false, true, QStringLiteral(";PWD=") + quoteConnectionValue(OldPassword) + QLatin1Char(';')),
                  dump);
    Connection::releaseSharedConnections();
    for (const QFileInfo &file : QDir(dump).entryInfoList(QDir::Files))
        m_dumpSizes.insert(file.fileName(), file.size());
    QVERIFY(m_dumpSizes.contains(QStringLiteral("schema.sql")));
}

void tst_DatabaseFaults::killedToolLeavesOldOrNewContent_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("create") << "create";
    QTest::newRow("load") << "load";
    QTest::newRow("rekey") << "rekey";
}

// Each run starts the command on a fresh folder and kills it at a random moment
// within the time a whole run takes; the file must then be the old one or the
// finished one (create: no file or the whole catalogue), opening with the
// password that goes with its content.
void tst_DatabaseFaults::killedToolLeavesOldOrNewContent()
{
    QFETCH(QString, command);
    const bool create = command == QLatin1String("create");
    const bool rekey = command == QLatin1String("rekey");
    int runNumber = 0;
    const auto prepare = [&] {
        const QString folder = m_dir.filePath(QStringLiteral("%1-%2").arg(command).arg(++runNumber));
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/Kelvane.cfg");
        if (!create)
            QFile::copy(m_template, file);
        return file;
    };
    const auto arguments = [&](const QString &file) {
        QStringList a = {command, file};
        if (create)
            a << QStringLiteral(KV_DATA_DIR);
        else if (!rekey)
            a << m_changedSeed;
        return a;
    };
    const QByteArray input = rekey ? (NewPassword + QLatin1Char('\n')).toUtf8() : QByteArray();

    // One whole run: how long the kill moments may be, and the finished content.
    const QString whole = prepare();
    QElapsedTimer clock;
    clock.start();
    const Run finished = tool(arguments(whole), OldPassword, input);
    // Half as long again, so that some kills come after the end too.
    const int span = int(clock.elapsed()) * 3 / 2 + 20;
    QVERIFY2(!finished.crashed && finished.exitCode == 0, qPrintable(finished.errors));
    const QString newPassword = rekey ? NewPassword : OldPassword;
    const QString newContent = command == QLatin1String("load") ? m_changedContent : m_oldContent;
    QCOMPARE(contentOf(whole, newPassword), std::optional<QString>(newContent));

    QRandomGenerator moments(KillSeed);
    int damaged = 0, oldKept = 0, newFound = 0, none = 0, leftOver = 0;
    for (int run = 0; run < KillRuns; ++run) {
        const QString file = prepare();
        tool(arguments(file), OldPassword, input, int(moments.bounded(span)));
        // A half-built copy beside the file is all a kill may leave; it is never the file.
        leftOver += int(entriesOf(QFileInfo(file).path()).filter(QRegularExpression(QStringLiteral("^\\..*\\.tmp"))).size());
        if (create && !QFileInfo::exists(file)) {
            ++none;
            continue;
        }
        const std::optional<QString> asOld = contentOf(file, OldPassword);
        const std::optional<QString> asNew = rekey ? contentOf(file, NewPassword) : asOld;
        if (!create && asOld == m_oldContent)
            ++oldKept;
        else if (asNew == newContent)
            ++newFound;
        else {
            ++damaged;
            qWarning("%s killed: %s is damaged", qPrintable(command), qPrintable(file));
        }
    }
    qInfo("kill loop, %s: %d runs killed at random moments within %d ms: %d old, %d new, %d no file, %d damaged"
          " (%d half-built copies left beside the file)",
          qPrintable(command), KillRuns, span, oldKept, newFound, none, damaged, leftOver);
    QCOMPARE(damaged, 0);
}

// The settings save (Interval and LastDate together) killed at random moments:
// the row holds one whole save, the last one reported or the one after it.
void tst_DatabaseFaults::killedSettingsSaveLeavesOneWholeSave()
{
    QRandomGenerator moments(KillSeed + 1);
    int damaged = 0, saves = 0;
    for (int run = 0; run < KillRuns; ++run) {
        const QString folder = m_dir.filePath(QStringLiteral("settings-%1").arg(run));
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/Kelvane.cfg");
        QVERIFY(QFile::copy(m_template, file));
        {
            Connection db;
            db.setConnectionString(BuildConnectionString(2, file, OldPassword, {}, {}));
            db.open();
            db.executeNative(QStringLiteral("UPDATE INIFile SET \"Interval\" = 0, LastDate = '2000-01-01'"));
        }
        Connection::releaseSharedConnections();

        QProcess writer;
        writer.start(QStringLiteral(KV_SETTINGS_WRITER), {folder, OldPassword});
        QVERIFY(writer.waitForStarted());
        QThread::msleep(moments.bounded(400));
        writer.kill();
        writer.waitForFinished(30000);
        const QStringList saved = QString::fromUtf8(writer.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const int lastSaved = saved.isEmpty() ? 0 : saved.last().section(QLatin1Char(' '), 1).toInt();
        saves += lastSaved;

        try {
            Connection db;
            db.setConnectionString(BuildConnectionString(2, file, OldPassword, {}, {}));
            db.open();
            Recordset rs = db.queryNative(QStringLiteral("SELECT \"Interval\", LastDate FROM INIFile"));
            const int interval = rs.field(0).toInt();
            const QDate lastDate = rs.field(1).toDate();
            const bool whole = lastDate == QDate(2000, 1, 1).addDays(interval);
            const bool inOrder = interval == lastSaved || interval == lastSaved + 1;
            if (!whole || !inOrder) {
                ++damaged;
                qWarning("settings row Interval %d, LastDate %s after save %d", interval, qPrintable(lastDate.toString(Qt::ISODate)),
                         lastSaved);
            }
        } catch (const AppError &e) {
            ++damaged;
            qWarning("%s", e.what());
        }
        Connection::releaseSharedConnections();
    }
    qInfo("kill loop, settings save: %d runs killed at random moments after %d saves in all, %d damaged", KillRuns, saves, damaged);
    QCOMPARE(damaged, 0);
}

// A disk with no room: load, rekey and create fail with a message, the file
// is unchanged and no half-written file stays behind.
void tst_DatabaseFaults::fullDiskLeavesTheFile()
{
    if (geteuid() != 0)
        QSKIP("A full disk needs a small tmpfs, which only root can mount; not tested as this user");
    const QString disk = m_dir.filePath(QStringLiteral("disk"));
    QDir().mkpath(disk);
    if (mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=256k") != 0)
        QSKIP(qPrintable(QStringLiteral("Cannot mount a tmpfs for the full disk (%1); not tested").arg(QString::fromLocal8Bit(strerror(errno)))));
    const auto unmount = qScopeGuard([&] { umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });

    const QString file = disk + QStringLiteral("/Kelvane.cfg");
    QVERIFY(QFile::copy(m_template, file));
    // Fill what is left of the disk.
    {
        QFile filler(disk + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    const QStringList before = entriesOf(disk);

    const Run load = tool({QStringLiteral("load"), file, m_changedSeed}, OldPassword);
    QVERIFY(!load.crashed && load.exitCode != 0);
    QVERIFY2(load.errors.contains(file), qPrintable(load.errors));
    QCOMPARE(contentOf(file, OldPassword), std::optional<QString>(m_oldContent));

    const Run rekey = tool({QStringLiteral("rekey"), file}, OldPassword, (NewPassword + QLatin1Char('\n')).toUtf8());
    QVERIFY(!rekey.crashed && rekey.exitCode != 0);
    QVERIFY2(!rekey.errors.trimmed().isEmpty(), qPrintable(rekey.errors));
    QCOMPARE(contentOf(file, OldPassword), std::optional<QString>(m_oldContent));

    const QString created = disk + QStringLiteral("/New.cfg");
    const Run create = tool({QStringLiteral("create"), created, QStringLiteral(KV_DATA_DIR)}, OldPassword);
    QVERIFY(!create.crashed && create.exitCode != 0);
    QVERIFY2(!create.errors.trimmed().isEmpty(), qPrintable(create.errors));
    QVERIFY(!QFileInfo::exists(created));
    QCOMPARE(entriesOf(disk), before);
}

void tst_DatabaseFaults::unusableFilesAreNotAValidCatalogue_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("size");  // bytes kept of a real catalogue; -1 another kind of file
    const qint64 whole = QFileInfo(QStringLiteral(KV_BUILD_DIR "/Kelvane.cfg")).size();
    for (qint64 size : {qint64(0), qint64(100), qint64(1024), qint64(4096), whole / 2, whole - 1024})
        QTest::addRow("cut to %lld bytes", size) << "cut" << size;
    QTest::newRow("random bytes") << "random" << qint64(-1);
    QTest::newRow("plain database") << "plain" << qint64(-1);
}

// Every command of the tool on such a file says why it cannot use it and
// changes nothing.
void tst_DatabaseFaults::unusableFilesAreNotAValidCatalogue()
{
    QFETCH(QString, kind);
    QFETCH(qint64, size);
    const QString file = m_dir.filePath(QStringLiteral("bad-%1-%2.cfg").arg(kind).arg(size));
    if (kind == QLatin1String("cut")) {
        QFile::remove(file);
        QVERIFY(QFile::copy(m_template, file));
        QVERIFY(QFile::resize(file, size));
    } else if (kind == QLatin1String("random")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QRandomGenerator noise(KillSeed);
        QByteArray bytes(3000, Qt::Uninitialized);
        for (char &c : bytes)
            c = char(noise.bounded(256));
        f.write(bytes);
    } else {
        QFile::remove(file);
        Connection::createDatabase(file, QString());
        Connection::releaseSharedConnections();
    }
    const auto bytesOf = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytesOf();
    for (const QString &command : {QStringLiteral("dump"), QStringLiteral("load"), QStringLiteral("rekey")}) {
        QStringList arguments = {command, file};
        if (command == QLatin1String("dump"))
            arguments << m_dir.filePath(QStringLiteral("dump-%1-%2").arg(kind).arg(size));
        if (command == QLatin1String("load"))
            arguments << QStringLiteral(KV_DATA_DIR);
        const Run run = tool(arguments, OldPassword, (NewPassword + QLatin1Char('\n')).toUtf8());
        QVERIFY2(!run.crashed && run.exitCode != 0, qPrintable(command + QLatin1String(": ") + run.errors));
        QVERIFY2(run.errors.contains(QLatin1String("not a valid catalogue")), qPrintable(command + QLatin1String(": ") + run.errors));
        QVERIFY2(run.errors.contains(file), qPrintable(command + QLatin1String(": ") + run.errors));
        QCOMPARE(bytesOf(), before);
    }
}

// A load still running keeps its half-built copy, however many other runs of
// the tool start meanwhile; killed, it leaves the copy behind, and the next run
// removes it. The copy is readable by its owner only from its creation on.
void tst_DatabaseFaults::copyOfARunningLoadIsKeptAKilledOnesRemoved()
{
    const QString folder = m_dir.filePath(QStringLiteral("running-load"));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/Kelvane.cfg");
    QVERIFY(QFile::copy(m_template, file));
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
                                            | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // A seed whose table file is a named pipe: the load waits there, its copy
    // made, until the pipe is opened for writing.
    const QString seed = m_dir.filePath(QStringLiteral("piped-seed"));
    QVERIFY(QDir().mkpath(seed));
    const QString pipe = m_dir.filePath(QStringLiteral("resistors.pipe"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(QFile::link(pipe, seed + QStringLiteral("/Resistors.tsv")));

    QProcess load;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELVANE_DB_PASSWORD"), OldPassword);
    load.setProcessEnvironment(environment);
    load.start(QStringLiteral(KV_BUILD_DIR "/kelvane-db"), {QStringLiteral("load"), file, seed});
    QVERIFY(load.waitForStarted());
    // Opening the pipe for writing succeeds once the load has opened it for reading.
    int writer = -1;
    while (writer < 0 && load.state() != QProcess::NotRunning) {
        writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer < 0)
            load.waitForFinished(10);
    }
    QVERIFY2(writer >= 0, load.readAllStandardError().constData());
    const auto copies = [&] { return entriesOf(folder).filter(QRegularExpression(QStringLiteral("^\\.Kelvane\\.cfg\\..*\\.tmp"))); };
    QCOMPARE(copies().size(), 1);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    QVERIFY(!(QFile::permissions(QDir(folder).filePath(copies().first())) & others));

    const QString count = QStringLiteral("SELECT count(*) FROM Resistors");
    QCOMPARE(tool({QStringLiteral("query"), file, count}, OldPassword).exitCode, 0);
    QCOMPARE(copies().size(), 1);

    load.kill();
    load.waitForFinished();
    ::close(writer);
    QCOMPARE(copies().size(), 1);
    QCOMPARE(tool({QStringLiteral("query"), file, count}, OldPassword).exitCode, 0);
    QCOMPARE(entriesOf(folder), QStringList{QStringLiteral("Kelvane.cfg")});
    QCOMPARE(contentOf(file, OldPassword), std::optional<QString>(m_oldContent));
}

void tst_DatabaseFaults::noRoomLeavesNothingBehind_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dumpFolder");  // where dump writes, below the run's folder
    QTest::newRow("create") << "create" << "";
    QTest::newRow("load") << "load" << "";
    QTest::newRow("rekey") << "rekey" << "";
    QTest::newRow("dump into a new folder") << "dump" << "new/dump";
    QTest::newRow("dump into a folder that was there") << "dump" << "dump";
}

// No room left on the disk (here: no more than the tool may write to a file)
// while the tool writes: it fails with a message that names the file the user
// named, the file is as it was, and nothing the run made stays behind: no
// half-built copy, and of a dump only what was in its folder before.
void tst_DatabaseFaults::noRoomLeavesNothingBehind()
{
    QFETCH(QString, command);
    QFETCH(QString, dumpFolder);
    const QString folder = m_dir.filePath(QStringLiteral("no-room-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/Kelvane.cfg");
    QStringList arguments = {command, file};
    qint64 limit = QFileInfo(m_template).size() / 2;
    QString expected;
    if (command == QLatin1String("create")) {
        arguments << QStringLiteral(KV_DATA_DIR);
        expected = QStringLiteral("'%1' could not be created: the disk is full.").arg(file);
    } else {
        QVERIFY(QFile::copy(m_template, file));
    }
    if (command == QLatin1String("load")) {
        arguments << m_changedSeed;
        expected = QStringLiteral("'%1' could not be loaded: the disk is full; nothing was changed.").arg(file);
    } else if (command == QLatin1String("rekey")) {
        expected = QStringLiteral("'%1' could not be given its new password: the disk is full; nothing was changed.").arg(file);
    }
    const QString dump = QDir(folder).filePath(dumpFolder);
    if (command == QLatin1String("dump")) {
        arguments << dump;
        // Room for the smaller files of a dump (schema.sql is written first), not for the largest.
        limit = *std::max_element(m_dumpSizes.cbegin(), m_dumpSizes.cend()) - 1;
        QVERIFY(m_dumpSizes.value(QStringLiteral("schema.sql")) <= limit);
        if (dumpFolder == QLatin1String("dump")) {
            writeText(dump + QStringLiteral("/notes.txt"), QStringLiteral("mine"));
            writeText(dump + QStringLiteral("/Resistors.tsv"), QStringLiteral("an older dump"));
        }
        expected = QStringLiteral("The disk is full: '%1/").arg(dump);
    }
    const QStringList before = entriesOf(folder);
    const QStringList dumpBefore = entriesOf(dump);

    const Run run = tool(arguments, OldPassword, (NewPassword + QLatin1Char('\n')).toUtf8(), -1, limit);
    QVERIFY2(!run.crashed && run.exitCode == 1, qPrintable(run.errors));
    QVERIFY2(run.errors.contains(expected), qPrintable(run.errors));
    QVERIFY2(!run.errors.contains(QLatin1String(".tmp")), qPrintable(run.errors));
    QCOMPARE(entriesOf(folder), before);
    if (command == QLatin1String("dump"))
        QCOMPARE(entriesOf(dump), dumpBefore);
    if (command != QLatin1String("create"))
        QCOMPARE(contentOf(file, OldPassword), std::optional<QString>(m_oldContent));
}

QTEST_GUILESS_MAIN(tst_DatabaseFaults)
#include "tst_DatabaseFaults.moc"
