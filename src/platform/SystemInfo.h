// Facts about this system, for the run log and the data-access version check.
#pragma once

#include <QString>

namespace kv {

// The operating-system description fields: product name, build, version and
// update level, as this system reports them (/etc/os-release and the kernel).
struct OsFacts
{
    QString productName;
    QString buildNumber;
    QString version;
    QString updateLevel;
};
OsFacts osFacts();

// Versions of the installed data-access libraries ("3.4.1"); empty when unknown.
QString sqlCipherVersion();
QString odbcManagerVersion();

}  // namespace kv
