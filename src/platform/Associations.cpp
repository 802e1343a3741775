/*
 * Turns a file extension into the command line of the desktop's default program. The extension
 * gives a MIME type, xdg-mime names the desktop file for it, and that file's Exec line is split
 * and rewritten with a quoted "%1" where the file goes. A step that finds nothing ends the search
 * with an empty text.
 */
#include "platform/Associations.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace kv {

namespace {

// The desktop file the user's MIME associations name for a type.
QString defaultDesktopFile(const QString &mimeType)
{
    // A missing xdg-mime, an error status or no answer within five seconds all count as no default
    // program.
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForFinished(5000) || query.exitCode() != 0)
        return {};
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed().section(QLatin1Char(';'), 0, 0);
}

QString execLine(const QString &desktopFile)
{
    // The user's own applications folder is searched before the system's, so a personal copy of a
    // desktop file wins.
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopFile);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QTextStream in(&file);
    bool mainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Other groups, such as desktop actions, may have Exec lines of their own; only the main
        // group's counts.
        if (line.startsWith(QLatin1Char('[')))
            mainGroup = line == QLatin1String("[Desktop Entry]");
        else if (mainGroup && line.startsWith(QLatin1String("Exec=")))
            return line.mid(5);
    }
    return {};
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

}  // namespace

QString AssociatedOpenCommand(const QString &extension)
{
    // Only the name is matched, so no such file need exist. The extension comes without its dot.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("file.") + extension, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return {};
    const QString exec = execLine(defaultDesktopFile(type.name()));
    if (exec.isEmpty())
        return {};
    // For example, viewer --name %c %U becomes "viewer" --name "%1".
    QStringList parts = QProcess::splitCommand(exec);
    if (parts.isEmpty())
        return {};
    QStringList command{quoted(parts.takeFirst())};
    for (const QString &part : parts) {
        if (part == QLatin1String("%f") || part == QLatin1String("%F") || part == QLatin1String("%u") || part == QLatin1String("%U"))
            command << quoted(QStringLiteral("%1"));
        else if (part.size() == 2 && part.startsWith(QLatin1Char('%')))
            continue;  // icon, name and location codes
        else
            command << (part.contains(QLatin1Char(' ')) ? quoted(part) : part);
    }
    return command.join(QLatin1Char(' '));
}

}  // namespace kv
