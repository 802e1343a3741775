#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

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

bool FolderIsWritable(const QString &folder)
{
    const QFileInfo info(folder);
    // access() answers for this user, whatever the permission bits say.
    return info.isDir() && ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK | X_OK) == 0;
}

QString WithSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString WritableFolder(const QString &programFolder)
{
    if (FolderIsWritable(programFolder))
        return WithSlash(programFolder);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data + QLatin1Char('/');
}

}  // namespace kv
