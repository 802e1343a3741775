/*
 * Keeps named secrets in one of two places: behind functions looked up by name in the
 * kelvane_keychain module, or in a JSON object in a private file. Storing and reading try the
 * module first and turn to the file when the function is missing or returns nonzero. A store that
 * succeeds in the module, and a forget, also take the name out of the file. Nothing is cached, so
 * each use of the file reads it afresh.
 */
#include "platform/SecretStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/Files.h"
#include "platform/Modules.h"
#include "platform/RegistryStore.h"

namespace kv {
namespace {

using WriteFunction = int (*)(const QString &, const QString &, QString &);
using ReadFunction = int (*)(const QString &, QString &, QString &);
using ForgetFunction = void (*)(const QString &);

// The cast is unchecked: Function must match the real signature of the function behind the symbol.
// Callers test the pointer before calling it.
template <typename Function>
Function keychain(const char *symbol)
{
    return reinterpret_cast<Function>(ModuleFunction("kelvane_keychain", symbol));
}

// The secrets of the fall-back file, name to secret.
QJsonObject readFile()
{
    // A link in the file's place is not the user's file: it is read as none,
    // and the next write replaces it.
    QFile file;
    if (IsSymbolicLink(SecretsFile()) || !OpenRegularFileForReading(file, SecretsFile()))
        return {};
    // Text that does not parse as a JSON object gives an empty set.
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool writeFile(const QJsonObject &secrets, QString *why)
{
    const QString path = SecretsFile();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (why)
            *why = QStringLiteral("the folder %1 cannot be made").arg(QFileInfo(path).absolutePath());
        return false;
    }
    // With no secrets left the file is deleted instead of being written as an empty object.
    if (secrets.isEmpty()) {
        QFile::remove(path);
        return true;
    }
    return WritePrivateFile(path, QJsonDocument(secrets).toJson(QJsonDocument::Compact), why);
}

}  // namespace

QString SecretsFile()
{
    return QFileInfo(registryFile(RegRoot::CurrentUser)).absolutePath() + QStringLiteral("/secrets");
}

bool StoreSecret(const QString &name, const QString &secret, QString *why)
{
    QString storeWhy;
    const auto write = keychain<WriteFunction>("kelvaneKeychainWrite");
    if (write && write(name, secret, storeWhy) == 0) {
        // Kept in the secret store: an older copy in the file goes.
        if (QJsonObject secrets = readFile(); secrets.contains(name)) {
            secrets.remove(name);
            writeFile(secrets, nullptr);
        }
        return true;
    }
    // The whole set is read, changed and written back, so the other names survive.
    QJsonObject secrets = readFile();
    secrets.insert(name, secret);
    QString fileWhy;
    if (writeFile(secrets, &fileWhy))
        return true;
    if (why)
        *why = QStringLiteral("no secret store answered (%1) and %2 cannot be written (%3)")
                   .arg(storeWhy.isEmpty() ? QStringLiteral("none found") : storeWhy, SecretsFile(), fileWhy);
    return false;
}

std::optional<QString> ReadSecret(const QString &name)
{
    QString secret, why;
    if (const auto read = keychain<ReadFunction>("kelvaneKeychainRead"); read && read(name, secret, why) == 0)
        return secret;
    // Also reached when the module answers with a failure, which finds a secret stored while the
    // module could not take it.
    const QJsonObject secrets = readFile();
    if (const auto found = secrets.constFind(name); found != secrets.constEnd())
        return found->toString();
    return std::nullopt;
}

void ForgetSecret(const QString &name)
{
    if (const auto forget = keychain<ForgetFunction>("kelvaneKeychainForget"))
        forget(name);
    QJsonObject secrets = readFile();
    if (secrets.contains(name)) {
        secrets.remove(name);
        writeFile(secrets, nullptr);
    }
}

}  // namespace kv
