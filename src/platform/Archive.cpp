#include "platform/Archive.h"

#include "platform/Modules.h"

namespace kv {

QString UnpackArchive(const QString &archivePath, const QString &folder)
{
    using UnpackFunction = void (*)(const QString &, const QString &, QString &);
    static const auto unpack = reinterpret_cast<UnpackFunction>(ModuleFunction("kelvane_archive", "kelvaneUnpackArchive"));
    if (!unpack)
        return QStringLiteral("the archive module could not be loaded");
    QString why;
    unpack(archivePath, folder, why);
    return why;
}

}  // namespace kv
