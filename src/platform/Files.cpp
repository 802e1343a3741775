#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>

namespace kv {

QString FindFile(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    if (QFileInfo(exact).isFile())
        return exact;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return exact;
}

bool FileExists(const QString &folder, const QString &name)
{
    return QFileInfo(FindFile(folder, name)).isFile();
}

bool FileExists(const QString &path)
{
    const QFileInfo info(path);
    return FileExists(info.path(), info.fileName());
}

}  // namespace kv
