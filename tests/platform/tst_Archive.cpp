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

// Writes `bytes` to a file in `folder` and returns its path.
QString writeFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(folder + QLatin1Char('/') + name);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

}  // namespace

class tst_Archive : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCoreApplication::addLibraryPath(QStringLiteral(KV_BUILD_DIR)); }

    void unpacksFilesAndFolders()
    {
        QTemporaryDir dir;
        const QString archive = writeFile(dir.path(), QStringLiteral("a.zip"),
                                          ZipArchive({{QStringLiteral("UKelvane"), "#!/bin/sh\n", 0755},
                                                      {QStringLiteral("help/Index.html"), "<html/>"}}));
        const QString target = dir.path() + QStringLiteral("/out");
        QDir().mkpath(target);
        QCOMPARE(UnpackArchive(archive, target), QString());
        QCOMPARE(readText(target + QStringLiteral("/help/Index.html")), QStringLiteral("<html/>"));
        QVERIFY(QFileInfo(target + QStringLiteral("/UKelvane")).isExecutable());
    }

    void refuses_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("reason");
        QTest::newRow("name leaving the folder") << ZipArchive({{QStringLiteral("../escaped"), "x"}}) << "outside the folder";
        QTest::newRow("absolute name") << ZipArchive({{QStringLiteral("/tmp/kelvane-escaped"), "x"}}) << "outside the folder";
        QTest::newRow("symbolic link") << ZipArchive({{QStringLiteral("link"), "/etc/passwd", 0777, true}}) << "not a plain file";
        QTest::newRow("random bytes") << QByteArray("PK\x03\x04 not really an archive at all") << "";
        QTest::newRow("empty file") << QByteArray() << "";
    }

    // Nothing outside the target folder is ever written, whatever the archive.
    void refuses()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = writeFile(dir.path(), QStringLiteral("a.zip"), archive);
        const QString target = dir.path() + QStringLiteral("/out/inner");
        QDir().mkpath(target);
        const QString why = UnpackArchive(path, target);
        QVERIFY(!why.isEmpty());
        QVERIFY2(why.contains(reason), qPrintable(why));
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/out/escaped")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/kelvane-escaped")));
        QVERIFY(!QFileInfo(target + QStringLiteral("/link")).isSymLink());
    }
};

QTEST_MAIN(tst_Archive)
#include "tst_Archive.moc"
