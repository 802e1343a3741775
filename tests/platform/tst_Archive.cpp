// Unpacking archives: plain files and folders land inside the target folder;
// names that leave it, links and damaged archives are refused.
#include "platform/Archive.h"

#include "support/PackageSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;
using namespace kv::test;

namespace {

}  // namespace

// Builds small archives in memory, unpacks them into a temporary folder and checks both the answer
// and the disk. UnpackArchive returns an empty string on success and otherwise the reason for
// refusing, so the tests read that text as well as looking for files. The target folder is created
// before each call.
class tst_Archive : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the other slots, so Qt also searches the build folder for plug-ins by the time
    // an archive is opened.
    void initTestCase() { QCoreApplication::addLibraryPath(QStringLiteral(KV_BUILD_DIR)); }

    void unpacksFilesAndFolders()
    {
        QTemporaryDir dir;
        const QByteArray archive = ZipArchive({{QStringLiteral("UKelvane"), "#!/bin/sh\n", 0755},
                                               {QStringLiteral("help/Index.html"), "<html/>"}});
        const QString target = dir.path() + QStringLiteral("/out");
        QDir().mkpath(target);
        QCOMPARE(UnpackArchive(archive, target), QString());
        QCOMPARE(readText(target + QStringLiteral("/help/Index.html")), QStringLiteral("<html/>"));
        // The entry was packed with mode 0755, and unpacking has to keep its execute permission.
        QVERIFY(QFileInfo(target + QStringLiteral("/UKelvane")).isExecutable());
    }

    void refuses_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("reason");
        QTest::newRow("name leaving the folder") << ZipArchive({{QStringLiteral("../escaped"), "x"}}) << "outside the folder";
        QTest::newRow("absolute name") << ZipArchive({{QStringLiteral("/tmp/kelvane-escaped"), "x"}}) << "outside the folder";
        QTest::newRow("symbolic link") << ZipArchive({{QStringLiteral("link"), "/etc/passwd", 0777, true}}) << "not a plain file";
        // An empty reason is contained in any text, so for these rows any refusal will do.
        QTest::newRow("random bytes") << QByteArray("PK\x03\x04 not really an archive at all") << "";
        QTest::newRow("empty file") << QByteArray() << "";
        // Small archives that would fill the disk, against bounds of 1 MiB and 10 entries.
        QTest::newRow("unpacks past the size bound")
            << ZipArchive({{QStringLiteral("a"), QByteArray(512 * 1024, '\0')}, {QStringLiteral("b"), QByteArray(512 * 1024 + 1, '\0')}})
            << "more data than an archive may hold";
        QList<ArchiveEntry> many;
        // Counting from 0 to 10 gives 11 entries, one over the bound.
        for (int i = 0; i <= 10; ++i)
            many.append({QStringLiteral("f%1").arg(i), QByteArray("x")});
        QTest::newRow("more entries than the bound") << ZipArchive(many) << "more than the 10 entries an archive may hold";
    }

    // Nothing outside the target folder is ever written, whatever the archive.
    void refuses()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // With the target one level down, "../escaped" would land in out/escaped, inside the
        // temporary folder, where the check below can look for it.
        const QString target = dir.path() + QStringLiteral("/out/inner");
        QDir().mkpath(target);
        // The size row holds 524288 + 524289 = 1048577 bytes, one more than 1 MiB, though each
        // file alone would fit: the bound applies to the sum.
        const QString why = UnpackArchive(archive, target, 1024 * 1024, 10);
        QVERIFY(!why.isEmpty());
        QVERIFY2(why.contains(reason), qPrintable(why));
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/out/escaped")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/kelvane-escaped")));
        QVERIFY(!QFileInfo(target + QStringLiteral("/link")).isSymLink());
    }
};

QTEST_MAIN(tst_Archive)
#include "tst_Archive.moc"
