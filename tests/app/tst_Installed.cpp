// The installed program: `cmake --install` into a temporary prefix made
// read-only, the program started there by an ordinary user (as root: the
// "nobody" account) until its main menu has painted, and the installed
// kelvane-calc.
#include "BuildSettings.h"
#include "core/CatalogueFiles.h"
#include "core/DataAccess.h"
#include "support/TestSupport.h"

#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace kv;
using namespace kv::test;

namespace {

// The user and group id that setpriv switches to, and that owns the home folder, when the test
// runs as root; Linux systems commonly give it to "nobody".
constexpr uid_t NobodyId = 65534;

// What one run of an installed command left behind. The exit code starts at -1 and is also -1
// after a crash, so that neither can pass for a success.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

}  // namespace

// The slots share one installed tree and one home, so their order matters: initTestCase installs
// and locks the tree before any command runs, and the start test expects a home without a
// catalogue copy.
class tst_Installed : public QObject
{
    Q_OBJECT

    QTemporaryDir m_prefix;
    QTemporaryDir m_home;

    QString prefix(const QString &path) const { return m_prefix.filePath(path); }
    // Ends in a slash because file names are appended to it directly, and because the log line
    // checked later shows the folder that way.
    QString dataFolder() const { return m_home.filePath(QStringLiteral(".local/share/Kelvane/")); }

    // Runs an installed command as the ordinary user, in the user's home.
    Run run(const QString &command, const QStringList &arguments, const QByteArray &input = {}) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // These lines point the home, data, configuration and runtime folders into the temporary
        // home, so that a run does not pick up the tester's own files.
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral(".local/share")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // With this set, the tests expect the program to report "main menu painted" and to end by
        // itself with code 0.
        env.insert(QStringLiteral("KELVANE_BENCH_STARTUP"), QStringLiteral("1"));
        // A password in the tester's environment must not reach the program, since the test later
        // opens the catalogue with the default one.
        env.remove(QStringLiteral("KELVANE_DB_PASSWORD"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_home.path());
        QStringList all = arguments;
        QString program = prefix(QStringLiteral("bin/") + command);
        // Root could write even to a read-only tree, so it steps down through setpriv: "kelvane"
        // without arguments becomes setpriv with the two ids, --clear-groups and the program's
        // path. Any other user starts the program directly.
        if (::geteuid() == 0) {
            all = QStringList{QStringLiteral("--reuid=%1").arg(NobodyId), QStringLiteral("--regid=%1").arg(NobodyId),
                              QStringLiteral("--clear-groups"), program} + arguments;
            program = QStringLiteral("setpriv");
        }
        process.start(program, all);
        process.write(input);
        // Closing the channel gives the command an end of input, so one that reads standard input
        // does not wait for more.
        process.closeWriteChannel();
        process.waitForFinished(120000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

private slots:
    void initTestCase()
    {
        QProcess install;
        install.start(QStringLiteral(KV_CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(KV_BUILD_DIR), QStringLiteral("--prefix"), m_prefix.path()});
        QVERIFY(install.waitForFinished(300000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
        // Nobody may write the installed tree.
        QDirIterator it(m_prefix.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        QStringList paths{m_prefix.path()};
        while (it.hasNext())
            paths << it.next();
        // The list is complete before the first mode changes. A mode of 0755 becomes 0555 and 0644
        // becomes 0444; the owner-only temporary folder, 0700, becomes 0555, which lets the other
        // account in.
        for (const QString &path : std::as_const(paths)) {
            struct stat info {};
            QVERIFY(::lstat(QFile::encodeName(path).constData(), &info) == 0);
            // chmod follows links, so a link is passed over; a target inside the tree is reached
            // under its own path.
            if (!S_ISLNK(info.st_mode))
                QVERIFY(::chmod(QFile::encodeName(path).constData(), (info.st_mode & 07777 & ~0222) | (S_ISDIR(info.st_mode) ? 0555 : 0444)) == 0);
        }
        QVERIFY(QDir().mkpath(m_home.filePath(QStringLiteral("run"))));
        QVERIFY(QFile::setPermissions(m_home.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // The home was made by root, so it and the runtime folder are handed to the account that
        // will run the program and write there.
        if (::geteuid() == 0) {
            QVERIFY(::chown(QFile::encodeName(m_home.path()).constData(), NobodyId, NobodyId) == 0);
            QVERIFY(::chown(QFile::encodeName(m_home.filePath(QStringLiteral("run"))).constData(), NobodyId, NobodyId) == 0);
            // A skip in initTestCase skips the tests that follow as well.
            if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
                QSKIP("runs as root without setpriv (util-linux) to start the program as an ordinary user");
        }
    }

    void cleanupTestCase()
    {
        // Writable again, so that the temporary folders can be removed.
        QDirIterator it(m_prefix.path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        // The top folder comes first, and the others are opened as the walk reaches them. Only
        // folders matter, because removing a file needs write access to its folder and not to the
        // file.
        QFile::setPermissions(m_prefix.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        while (it.hasNext())
            QFile::setPermissions(it.next(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void installedFiles_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *path : {"lib/kelvane/Kelvane", "lib/kelvane/kelvane-calc", "lib/kelvane/kelvane-db", "lib/kelvane/Kelvane.cfg",
                                 "lib/kelvane/License.txt", "lib/kelvane/HelpFiles/index.html", "lib/kelvane/CompanyLogo.svg",
                                 "lib/kelvane/LED5mm.svg", "lib/kelvane/libkelvane_internet.so", "lib/kelvane/libkelvane_archive.so",
                                 "bin/kelvane", "bin/kelvane-calc", "bin/kelvane-db",
                                 "share/applications/com.example.Kelvane.desktop", "share/metainfo/com.example.Kelvane.metainfo.xml",
                                 "share/icons/hicolor/scalable/apps/com.example.Kelvane.svg",
                                 "share/icons/hicolor/16x16/apps/com.example.Kelvane.png",
                                 "share/icons/hicolor/48x48/apps/com.example.Kelvane.png",
                                 "share/icons/hicolor/256x256/apps/com.example.Kelvane.png", "share/man/man1/kelvane.1.gz",
                                 "share/man/man1/kelvane-calc.1.gz", "share/man/man1/kelvane-db.1.gz", "share/doc/kelvane/copyright"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }

    void installedFiles()
    {
        QFETCH(QString, path);
        // isFile follows links, so a linked command in bin passes only if its target exists as a
        // file.
        QVERIFY2(QFileInfo(prefix(path)).isFile(), qPrintable(prefix(path)));
    }

    void commandsAreLinksIntoTheProgramFolder()
    {
        QCOMPARE(QFileInfo(prefix(QStringLiteral("bin/kelvane"))).symLinkTarget(), QFileInfo(prefix(QStringLiteral("lib/kelvane/Kelvane"))).absoluteFilePath());
        QVERIFY(QFileInfo(prefix(QStringLiteral("lib/kelvane"))).isDir());
        QVERIFY(!QDir(prefix(QStringLiteral("lib/kelvane"))).entryList({QStringLiteral("*kelvane_internet*")}, QDir::Files).isEmpty());
    }

    // Goes through two starts in one home: the first has to copy the catalogue and write its log
    // there, the second has to find the copy and leave it alone.
    void startsFromTheReadOnlyInstallWithACatalogueOfItsOwn()
    {
        const Run first = run(QStringLiteral("kelvane"), {});
        QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        QVERIFY2(first.out.contains(QStringLiteral("main menu painted")), qPrintable(first.out + first.err));
        const QString copy = dataFolder() + QStringLiteral("Kelvane.cfg");
        QVERIFY(QFileInfo(copy).isFile());
        const QString log = readText(dataFolder() + QStringLiteral("Kelvane.log"));
        QVERIFY2(log.contains(QStringLiteral("Files Folder (user's data folder): '%1'").arg(dataFolder())), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("Catalogue copied for this user: ") + copy));
        QVERIFY(!QFileInfo::exists(prefix(QStringLiteral("lib/kelvane/Kelvane.log"))));

        // The user's settings row holds the default database chosen on the first start,
        // and the next start keeps the copy and its settings.
        auto db = Connection::openDatabase(copy, false, true, QStringLiteral(";PWD=") + quoteConnectionValue(QString::fromUtf8(build::DefaultDbPassword)) + QLatin1Char(';'));
        const QString stored = db->queryNative(QStringLiteral("SELECT dbConnect FROM INIFile")).field(0).toString();
        QVERIFY2(stored.contains(QStringLiteral("Kelvane.cfg")), qPrintable(stored));
        db.reset();
        Connection::releaseSharedConnections();
        const Run second = run(QStringLiteral("kelvane"), {});
        QVERIFY2(second.exitCode == 0, qPrintable(second.err));
        QVERIFY(second.out.contains(QStringLiteral("main menu painted")));
        const QString secondLog = readText(dataFolder() + QStringLiteral("Kelvane.log"));
        // The first log held the "Catalogue copied" line, so this check also relies on a start
        // beginning a new log instead of adding to the old one.
        QVERIFY2(!secondLog.contains(QStringLiteral("Catalogue copied")), qPrintable(secondLog));
        QVERIFY(!secondLog.contains(QStringLiteral("Catalogue refreshed")));
    }

    void calculatesThroughTheInstalledTool()
    {
        const Run led = run(QStringLiteral("kelvane-calc"), {QStringLiteral("led"), QStringLiteral("--led-id"), QStringLiteral("12"),
                                                              QStringLiteral("--supply"), QStringLiteral("12"), QStringLiteral("--standard")});
        QVERIFY2(led.exitCode == 0, qPrintable(led.err));
        QVERIFY2(led.out.contains(QLatin1Char('\t')), qPrintable(led.out));
        const Run ohms = run(QStringLiteral("kelvane-calc"), {QStringLiteral("ohms"), QStringLiteral("--resistance"), QStringLiteral("1000"),
                                                               QStringLiteral("--voltage"), QStringLiteral("12")});
        QCOMPARE(ohms.exitCode, 0);
        // 12 V across 1000 ohms gives 12 / 1000 = 0.012 A.
        QVERIFY2(ohms.out.contains(QStringLiteral("0.012")), qPrintable(ohms.out));
    }
};

// No GUI application object is needed here, since the windows open in the started program's own
// process.
QTEST_GUILESS_MAIN(tst_Installed)
#include "tst_Installed.moc"
