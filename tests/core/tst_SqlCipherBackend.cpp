// The local engine's keys: the derivation done in the program, files opened
// with it, ahead on a worker thread, or not at all when the password is wrong,
// and the user's key cache that spares the next process the derivation.
#include "core/DataBackend.h"
#include "core/KeyCache.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <openssl/evp.h>

using namespace kv;

class tst_SqlCipherBackend : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A new encrypted file holding one row.
    QString makeFile(const QString &name, const QString &password)
    {
        const QString path = m_dir.filePath(name);
        createLocalDatabase(path, password);
        auto db = openLocalDatabase(path, password, false);
        db->execute(QStringLiteral("CREATE TABLE Parts (Name TEXT)"), {});
        db->execute(QStringLiteral("INSERT INTO Parts VALUES (?)"), {QStringLiteral("1N4148")});
        releaseLocalDatabases();
        return path;
    }

    static long openingError(const QString &path, const QString &password)
    {
        try {
            openLocalDatabase(path, password, false);
        } catch (const AppError &e) {
            return e.number();
        }
        return 0;
    }

private slots:
    void cleanup() { releaseLocalDatabases(); }

    // Published test vectors of PBKDF2-HMAC-SHA1, and a password longer than
    // a hash block (hashed first) against the crypto library's own.
    void derivation_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("expected");
        QTest::addRow("1 round") << QByteArray("password") << QByteArray("salt") << 1
                                 << QByteArray::fromHex("0c60c80f961f0e71f3a9b524af6012062fe037a6");
        QTest::addRow("2 rounds") << QByteArray("password") << QByteArray("salt") << 2
                                  << QByteArray::fromHex("ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957");
        QTest::addRow("4096 rounds") << QByteArray("password") << QByteArray("salt") << 4096
                                     << QByteArray::fromHex("4b007901b765489abead49d926f721d065a429c1");
        QTest::addRow("two blocks") << QByteArray("passwordPASSWORDpassword") << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
                                    << QByteArray::fromHex("3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");
        const QByteArray longPassword(100, 'k');
        const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
        QByteArray expected(32, '\0');
        PKCS5_PBKDF2_HMAC_SHA1(longPassword.constData(), int(longPassword.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                               int(salt.size()), 1000, 32, reinterpret_cast<unsigned char *>(expected.data()));
        QTest::addRow("long password") << longPassword << salt << 1000 << expected;
    }

    void derivation()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(QByteArray, expected);
        QCOMPARE(Pbkdf2HmacSha1(password, salt, iterations, int(expected.size())).toHex(), expected.toHex());
    }

    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(KeyCachePath());
    }

    // Opened with the right password, whether opening was started ahead or not;
    // with a wrong one the same error either way.
    void openedAheadOrNot_data()
    {
        QTest::addColumn<bool>("ahead");
        QTest::addRow("opened at once") << false;
        QTest::addRow("opened ahead on a worker") << true;
    }

    void openedAheadOrNot()
    {
        QFETCH(bool, ahead);
        const QString path = makeFile(QStringLiteral("parts-%1.db").arg(ahead), QStringLiteral("S3cret pass"));
        if (ahead)
            startOpeningLocalDatabase(path, QStringLiteral("S3cret pass"));
        const ResultData rows = openLocalDatabase(path, QStringLiteral("S3cret pass"), true)->query(QStringLiteral("SELECT Name FROM Parts"), {}, {});
        QCOMPARE(rows.rows.size(), 1);
        QCOMPARE(rows.rows[0][0].toString(), QStringLiteral("1N4148"));

        releaseLocalDatabases();
        if (ahead)
            startOpeningLocalDatabase(path, QStringLiteral("wrong"));
        QCOMPARE(openingError(path, QStringLiteral("wrong")), err::NotAValidPassword);
    }

    // A key derived by one process is not derived again by the next one of
    // this user; the cache is the user's alone and holds neither the password
    // nor the key.
    void keyKeptForTheNextProcess()
    {
        const QString path = makeFile(QStringLiteral("kept.db"), QStringLiteral("S3cret pass"));
        QFile::remove(KeyCachePath());
        QProcess other;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation));
        other.setProcessEnvironment(environment);
        other.start(QStringLiteral(KV_SQL_WRITER), {path, QStringLiteral("S3cret pass"), QStringLiteral("SELECT 1")});
        QVERIFY(other.waitForFinished(30000));
        QCOMPARE(other.exitCode(), 0);

        QFile cache(KeyCachePath());
        QVERIFY(cache.open(QIODevice::ReadOnly));
        QCOMPARE(int(cache.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther)), 0);
        const QByteArray content = cache.readAll();
        QVERIFY(!content.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray key = Pbkdf2HmacSha1("S3cret pass", file.read(16), localKeyIterations(), 32);
        QVERIFY(!content.contains(key.toHex()) && !content.contains(key) && !content.contains("S3cret"));

        const int before = localKeyDerivations();
        const ResultData rows = openLocalDatabase(path, QStringLiteral("S3cret pass"), true)->query(QStringLiteral("SELECT Name FROM Parts"), {}, {});
        QCOMPARE(rows.rows.size(), 1);
        QCOMPARE(localKeyDerivations(), before);
    }

    // An entry that no longer opens the file, or a cache others may read, is
    // not used: the key is derived again, and the cache then holds it.
    void cacheNotTaken_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addRow("entry of another key") << QStringLiteral("wrong key");
        QTest::addRow("cache readable by others") << QStringLiteral("readable");
        QTest::addRow("file re-keyed") << QStringLiteral("rekeyed");
    }

    void cacheNotTaken()
    {
        QFETCH(QString, fault);
        const QString path = makeFile(QStringLiteral("taken-%1.db").arg(QTest::currentDataTag()), QStringLiteral("S3cret pass"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray salt = file.read(16);
        file.close();
        const int iterations = localKeyIterations();
        QVERIFY(iterations > 0);
        if (fault == QLatin1String("wrong key"))
            RememberKey("S3cret pass", salt, iterations, QByteArray(32, 'x'));
        if (fault == QLatin1String("readable"))
            QVERIFY(::chmod(QFile::encodeName(KeyCachePath()).constData(), 0644) == 0);
        QString password = QStringLiteral("S3cret pass");
        if (fault == QLatin1String("rekeyed")) {
            QVERIFY(openLocalDatabase(path, password, true));  // its key now in the cache
            password = QStringLiteral("N3w pass");
            rekeyLocalDatabase(path, QStringLiteral("S3cret pass"), password);
            releaseLocalDatabases();
            QCOMPARE(openingError(path, QStringLiteral("S3cret pass")), err::NotAValidPassword);
        }
        const int before = localKeyDerivations();
        QCOMPARE(openLocalDatabase(path, password, true)->query(QStringLiteral("SELECT Name FROM Parts"), {}, {}).rows.size(), 1);
        QCOMPARE(localKeyDerivations(), before + 1);
        QCOMPARE(CachedKey(password.toUtf8(), salt, iterations).toHex(), Pbkdf2HmacSha1(password.toUtf8(), salt, iterations, 32).toHex());
    }

    // A plain file beside the encrypted ones is told apart as before.
    void plainFileIsNamedSo()
    {
        const QString path = makeFile(QStringLiteral("plain.db"), QString());
        QCOMPARE(openingError(path, QStringLiteral("S3cret pass")), 3343L);
    }
};

QTEST_GUILESS_MAIN(tst_SqlCipherBackend)
#include "tst_SqlCipherBackend.moc"
