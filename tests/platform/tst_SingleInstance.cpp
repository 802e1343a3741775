// The meeting place of running copies: a socket in the user's runtime folder,
// reachable by that user alone, gone when the program ends.
#include "platform/SingleInstance.h"
#include "platform/Termination.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace kv;

// The tests share one temporary folder in place of the user's runtime folder, and those that
// listen all use the same key. Each must therefore leave that path free for the next one, through
// StopListeningForOtherStarts or through EndProgram.
class tst_SingleInstance : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_runtime;

    // Returns the whole st_mode, so a caller can test the file type as well as the permission
    // bits. A failed stat gives 0, which S_ISSOCK rejects.
    static mode_t modeOf(const QString &path)
    {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return 0;
        return info.st_mode;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Set before the tests ask for a key, because they expect InstanceKey to place it in this
        // folder.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void socketLivesInTheRuntimeFolder()
    {
        const QString key = InstanceKey(QStringLiteral("/opt/kelvane/"), QStringLiteral("Kelvane"));
        QCOMPARE(QFileInfo(key).absolutePath(), QFileInfo(m_runtime.path()).absoluteFilePath());
        // Each installation has its own.
        QVERIFY(key != InstanceKey(QStringLiteral("/opt/other/"), QStringLiteral("Kelvane")));
    }

    void onlyTheUserCanReachIt()
    {
        const QString key = InstanceKey(QStringLiteral("/opt/kelvane/"), QStringLiteral("Kelvane"));
        int asked = 0;
        ListenForOtherStarts(key, [&] { ++asked; });
        const mode_t mode = modeOf(key);
        QVERIFY(S_ISSOCK(mode));
        // Mode 0600 passes, since 0600 & 0077 is 0; 0660 would leave 0060.
        QCOMPARE(mode & (S_IRWXG | S_IRWXO), mode_t(0));

        QLocalSocket peer;
        peer.connectToServer(key);
        QVERIFY(peer.waitForConnected(2000));
        peer.write("show\n");
        peer.flush();
        // Listener and peer live in one process, so the event loop has to turn before the message
        // can arrive; QTRY_COMPARE keeps it turning.
        QTRY_COMPARE(asked, 1);

        StopListeningForOtherStarts();
        QVERIFY(!QFile::exists(key));
    }

    void theEndingRemovesIt()
    {
        const QString key = InstanceKey(QStringLiteral("/opt/kelvane/"), QStringLiteral("Kelvane"));
        ListenForOtherStarts(key, {});
        QVERIFY(QFile::exists(key));
        QList<int> endings;
        setTermination([&](int code) { endings << code; });
        // The handler merely records the code and returns. EndProgram then leaves by an exception,
        // so the test process survives to look at the path.
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, EndProgram(0));
        setTermination({});
        QCOMPARE(endings, QList<int>{0});
        QVERIFY(!QFile::exists(key));
    }

    void aLeftOverSocketIsReplaced()
    {
        const QString key = InstanceKey(QStringLiteral("/opt/kelvane/"), QStringLiteral("Kelvane"));
        // A copy killed without cleaning up leaves its name behind.
        QFile leftOver(key);
        // An ordinary file is enough to occupy the name; S_ISSOCK below tells it from the new
        // socket.
        QVERIFY(leftOver.open(QIODevice::WriteOnly));
        leftOver.close();
        ListenForOtherStarts(key, {});
        QVERIFY(S_ISSOCK(modeOf(key)));
        StopListeningForOtherStarts();
    }
};

QTEST_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
