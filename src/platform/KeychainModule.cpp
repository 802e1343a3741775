// The secret-store side of SecretStore, a module of its own: the program loads
// it (and the keychain and D-Bus libraries with it) only when it needs a secret.
#include <QEventLoop>
#include <QString>

#include <qt6keychain/keychain.h>

namespace {

const QString Service = QStringLiteral("Kelvane Circuit Desk");

// Runs `job` to its end, letting events run meanwhile (the job answers
// through the event loop), and gives its error.
QKeychain::Error finish(QKeychain::Job &job, QString &why)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.setAutoDelete(false);
    // The secret stays in the secret store or nowhere: never the library's own
    // clear-text settings file.
    job.setInsecureFallback(false);
    job.start();
    loop.exec();
    why = job.errorString();
    return job.error();
}

}  // namespace

// 0 kept; 1 no secret store answered.
extern "C" Q_DECL_EXPORT int kelvaneKeychainWrite(const QString &name, const QString &secret, QString &why)
{
    QKeychain::WritePasswordJob job(Service);
    job.setKey(name);
    job.setTextData(secret);
    return finish(job, why) == QKeychain::NoError ? 0 : 1;
}

// 0 found (in `secret`); 1 nothing kept under the name; 2 no secret store answered.
extern "C" Q_DECL_EXPORT int kelvaneKeychainRead(const QString &name, QString &secret, QString &why)
{
    QKeychain::ReadPasswordJob job(Service);
    job.setKey(name);
    switch (finish(job, why)) {
    case QKeychain::NoError:
        secret = job.textData();
        return 0;
    case QKeychain::EntryNotFound:
        return 1;
    default:
        return 2;
    }
}

extern "C" Q_DECL_EXPORT void kelvaneKeychainForget(const QString &name)
{
    QKeychain::DeletePasswordJob job(Service);
    job.setKey(name);
    QString why;
    finish(job, why);
}
