// The program's registry: small named values kept in settings files.
//
// The user root lives in the user's configuration folder; the machine root is a
// system-wide file that ordinary users can read but not write, so opening it for
// writing fails for them just as it should.
#pragma once

#include <QString>
#include <QVariant>

namespace kv {

enum class RegRoot { CurrentUser, LocalMachine };
enum class RegType { String, ExpandString, DWord };

// Reads ValueName of SubKey. The key is opened for reading and writing, so under
// a root the user may not write to the read fails. Value gets the text (a number
// as its decimal digits), or empty text when nothing was read.
bool GetRegValue(RegRoot root, const QString &subKey, const QString &valueName, QString &value);

// Creates or opens SubKey and writes the value; on failure Value is cleared and
// the result is false.
bool SetRegValue(RegRoot root, const QString &subKey, const QString &valueName, QVariant &value, RegType type);

// The application-settings area of the current user: AppName / Section / Key.
QString GetSetting(const QString &appName, const QString &section, const QString &key, const QString &defaultValue = {});
void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value);

// Where each root is kept; tests point the roots at their own files.
QString registryFile(RegRoot root);
void setRegistryFile(RegRoot root, const QString &path);

}  // namespace kv
