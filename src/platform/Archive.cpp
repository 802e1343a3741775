/*
 * Forwards the request to a function found by name in a separate module and returns the reason it
 * writes.
 */
#include "platform/Archive.h"

#include "platform/Modules.h"

namespace kv {

QString UnpackArchive(const QByteArray &archive, const QString &folder, qint64 mostBytes, int mostEntries)
{
    using UnpackFunction = void (*)(const QByteArray &, const QString &, qint64, int, QString &);
    // Looked up once, and a failure is kept too. The type must match kelvaneUnpackArchive exactly,
    // as the cast checks nothing.
    static const auto unpack = reinterpret_cast<UnpackFunction>(ModuleFunction("kelvane_archive", "kelvaneUnpackArchive"));
    if (!unpack)
        return QStringLiteral("the archive module could not be loaded");
    QString why;
    unpack(archive, folder, mostBytes, mostEntries, why);
    return why;
}

}  // namespace kv
