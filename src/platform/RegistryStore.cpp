/*
 * Keeps registry-style values and application settings in INI files, one for the user and one for
 * the machine. A registry key and value name become one slash-separated INI key; a mark under
 * ".types" tells a later read to expand environment references. Application settings share the
 * user's file, under "Applications". Each call opens its own QSettings on the path registryFile
 * gives at that moment, so a changed override applies from the next call. The registry functions
 * report failure by returning false, while SaveSetting throws AppError.
 */
#include "platform/RegistryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include "platform/AppError.h"
#include "platform/Files.h"

namespace kv {
namespace {

// Returns a reference to static storage, so setRegistryFile can assign through it and registryFile
// sees the change. An empty string means no override.
QString &overridePath(RegRoot root)
{
    static QString user, machine;
    return root == RegRoot::CurrentUser ? user : machine;
}

// "SOFTWARE\Maker\Program" -> "SOFTWARE/Maker/Program"
QString keyPath(const QString &subKey, const QString &valueName = {})
{
    QString path = QString(subKey).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Trailing separators go first, so "A\B\" with the value "V" gives "A/B/V" and not a doubled
    // slash.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return valueName.isEmpty() ? path : path + QLatin1Char('/') + valueName;
}

bool writable(const QString &file)
{
    const QFileInfo info(file);
    if (info.exists())
        return info.isWritable();
    // The file would be created: the nearest existing folder above it must take it.
    QFileInfo above(info.absolutePath());
    // With /etc/xdg/Kelvane missing, for example, the walk up ends at /etc/xdg, and that folder's
    // permission decides. The test for "/" ends the loop at the root.
    while (!above.exists() && above.absoluteFilePath() != QLatin1String("/"))
        above = QFileInfo(above.absolutePath());
    return above.isDir() && above.isWritable();
}

// The store is written by replacing its file; a symbolic link in its place would
// be followed and the file it points to replaced, so a link is never written.
// Empty when the store may be written, else why not.
QString linkRefusal(const QString &file)
{
    if (!IsSymbolicLink(file))
        return {};
    const QString why = QStringLiteral("The settings store '%1' is a symbolic link (to '%2'); it is not written through a link.")
                            .arg(file, QFile::symLinkTarget(file));
    // The text goes through "%s" because a path may hold percent signs, which would otherwise be
    // read as format directives.
    qWarning("%s", qPrintable(why));
    return why;
}

// Replaces each %NAME% with that environment variable's value, or with nothing when it is unset,
// then keeps at most 255 characters of the result.
QString expandEnvironment(QString text)
{
    static const QRegularExpression ref(QStringLiteral("%([^%]+)%"));
    const auto env = QProcessEnvironment::systemEnvironment();
    QRegularExpressionMatch m;
    qsizetype from = 0;
    while ((m = ref.match(text, from)).hasMatch()) {
        const QString value = env.value(m.captured(1));
        text.replace(m.capturedStart(), m.capturedLength(), value);
        // The search resumes after the inserted text, so percent signs inside a value are not
        // expanded again. With HOME=/home/a, "%HOME%/x" becomes "/home/a/x" and the search goes on
        // at index 7.
        from = m.capturedStart() + value.size();
    }
    return text.left(255);
}

}  // namespace

QString registryFile(RegRoot root)
{
    if (!overridePath(root).isEmpty())
        return overridePath(root);
    if (root == RegRoot::CurrentUser)
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Kelvane/registry.ini");
    return QStringLiteral("/etc/xdg/Kelvane/registry.ini");
}

void setRegistryFile(RegRoot root, const QString &path)
{
    overridePath(root) = path;
}

bool GetRegValue(RegRoot root, const QString &subKey, const QString &valueName, QString &value)
{
    value.clear();
    const QString file = registryFile(root);
    if (!writable(file))
        return false;
    QSettings store(file, QSettings::IniFormat);
    const QString key = keyPath(subKey, valueName);
    if (!store.contains(key))
        return false;
    const QVariant stored = store.value(key);
    const QString type = store.value(keyPath(subKey, QStringLiteral(".types/") + valueName)).toString();
    if (type == QLatin1String("expand"))
        value = expandEnvironment(stored.toString());
    else
        value = stored.toString();
    return true;
}

// `value` is also an output: when the store is refused or the write fails, it comes back as an
// empty string.
bool SetRegValue(RegRoot root, const QString &subKey, const QString &valueName, QVariant &value, RegType type)
{
    const QString file = registryFile(root);
    if (!writable(file) || !linkRefusal(file).isEmpty()) {
        value = QString();
        return false;
    }
    QSettings store(file, QSettings::IniFormat);
    const QString key = keyPath(subKey, valueName);
    switch (type) {
    case RegType::String: store.setValue(key, value.toString()); break;
    case RegType::ExpandString:
        store.setValue(key, value.toString());
        store.setValue(keyPath(subKey, QStringLiteral(".types/") + valueName), QStringLiteral("expand"));
        break;
    // Kept as unsigned 32-bit decimal text: -1 is stored as "4294967295", and higher bits are
    // dropped.
    case RegType::DWord: store.setValue(key, QString::number(quint32(value.toLongLong()))); break;
    }
    // Writes now, so that status() below can report a failure; left to the destructor, the error
    // would reach nobody.
    store.sync();
    if (store.status() != QSettings::NoError) {
        value = QString();
        return false;
    }
    return true;
}

QString GetSetting(const QString &appName, const QString &section, const QString &key, const QString &defaultValue)
{
    QSettings store(registryFile(RegRoot::CurrentUser), QSettings::IniFormat);
    return store.value(QStringLiteral("Applications/%1/%2/%3").arg(appName, section, key), defaultValue).toString();
}

void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value)
{
    if (const QString refusal = linkRefusal(registryFile(RegRoot::CurrentUser)); !refusal.isEmpty())
        throw AppError(err::InvalidCall, refusal);
    QSettings store(registryFile(RegRoot::CurrentUser), QSettings::IniFormat);
    store.setValue(QStringLiteral("Applications/%1/%2/%3").arg(appName, section, key), value);
    // As in SetRegValue, the file must be written before status() is asked.
    store.sync();
    if (store.status() != QSettings::NoError)
        throw AppError(err::InvalidCall, QStringLiteral("The settings store %1 cannot be written.").arg(store.fileName()));
}

}  // namespace kv
