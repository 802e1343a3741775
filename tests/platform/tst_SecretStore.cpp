// The secret store: a real Secret Service when the test runs inside a session
// bus with a keyring daemon (KELVANE_TEST_SECRET_SERVICE=1), the owner-only
// file otherwise.
#include "platform/SecretStore.h"
#include "platform/RegistryStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kv;

class tst_SecretStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    const bool m_service = qEnvironmentVariableIntValue("KELVANE_TEST_SECRET_SERVICE") == 1;

    // What the desktop's own tool finds under a name the program kept.
    static QString lookedUp(const QString &name)
    {
        QProcess tool;
        tool.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("user"), name});
        tool.waitForFinished(10000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QCoreApplication::addLibraryPath(QStringLiteral(KV_BUILD_DIR));  // the secret-store module
        setRegistryFile(RegRoot::CurrentUser, m_dir.filePath(QStringLiteral("config/Kelvane/registry.ini")));
        QCOMPARE(SecretsFile(), m_dir.filePath(QStringLiteral("config/Kelvane/secrets")));
    }

    void keepsReplacesAndForgets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("secret");
        QTest::newRow("server connection") << "DRIVER=MariaDB Unicode;SERVER=db1;DATABASE=kel;UID=desk;" << "s3cret;Pw}";
        QTest::newRow("quotes and umlauts") << "UID=\"jörg\";SERVER={a;b}" << "pässwort \"x\"\n2";
    }

    void keepsReplacesAndForgets()
    {
        QFETCH(QString, name);
        QFETCH(QString, secret);
        QVERIFY(!ReadSecret(name));
        QString why;
        QVERIFY2(StoreSecret(name, secret, &why), qPrintable(why));
        QCOMPARE(ReadSecret(name).value_or(QStringLiteral("<none>")), secret);
        QVERIFY(StoreSecret(name, QStringLiteral("next"), &why));
        QCOMPARE(ReadSecret(name).value_or(QStringLiteral("<none>")), QStringLiteral("next"));
        ForgetSecret(name);
        QVERIFY(!ReadSecret(name));
    }

    // With a secret store running the secret is there and in no file; without
    // one it is in a file its owner alone can read.
    void keptWhereExpected()
    {
        const QString name = QStringLiteral("SERVER=db2;UID=where;");
        QVERIFY(StoreSecret(name, QStringLiteral("Kept-1")));
        if (m_service) {
            QCOMPARE(lookedUp(name), QStringLiteral("Kept-1"));
            QVERIFY(!QFile::exists(SecretsFile()));
        } else {
            struct stat info {};
            QCOMPARE(::stat(QFile::encodeName(SecretsFile()).constData(), &info), 0);
            QCOMPARE(info.st_mode & 0777, mode_t(0600));
        }
        ForgetSecret(name);
        QVERIFY(m_service ? lookedUp(name).isEmpty() : !QFile::exists(SecretsFile()));
    }

    // A link planted in the file's place is replaced, and what it points to is
    // neither read nor written.
    void linkInPlaceOfTheFile()
    {
        if (m_service)
            QSKIP("the secret store is running: the file is not used");
        const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
        QFile planted(elsewhere);
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.write("{\"SERVER=db3;\":\"planted\"}");
        planted.close();
        QVERIFY(QFile::link(elsewhere, SecretsFile()));
        QVERIFY(StoreSecret(QStringLiteral("SERVER=db4;"), QStringLiteral("Mine-4")));
        QVERIFY(!QFileInfo(SecretsFile()).isSymLink());
        QVERIFY(planted.open(QIODevice::ReadOnly));
        QCOMPARE(planted.readAll(), QByteArray("{\"SERVER=db3;\":\"planted\"}"));
        QCOMPARE(ReadSecret(QStringLiteral("SERVER=db4;")).value_or(QString()), QStringLiteral("Mine-4"));
        ForgetSecret(QStringLiteral("SERVER=db4;"));
    }
};

QTEST_GUILESS_MAIN(tst_SecretStore)
#include "tst_SecretStore.moc"
