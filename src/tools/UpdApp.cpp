// UpdApp: the network update's copier. The program writes the copy list
// Kelvane.dat beside itself, starts UpdApp from that folder and ends; UpdApp
// copies each listed file into place.
//
// Each line of the list is "SOURCE, DESTINATION"; a destination is always a
// file in UpdApp's own folder, and a source a file of its Updates/Network/
// folder, where the program puts only the files it checked against the network
// folder's signed list (anything else is refused). Every file is written beside its destination
// first and then renamed over it, so a program file is either the old or the
// new one, never half copied. Exit status: 0 when every file was copied.

#include "platform/NoCoreDumps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Copies `source` over `destination` by way of a new file beside it.
bool copyInto(const QString &source, const QString &destination)
{
    const QString fresh = destination + QStringLiteral(".new");
    QFile::remove(fresh);
    if (!QFile::copy(source, fresh)) {
        err() << "UpdApp: cannot copy " << source << '\n';
        return false;
    }
    QFile::setPermissions(fresh, QFile::permissions(source));
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(destination).constData()) != 0) {
        err() << "UpdApp: cannot replace " << destination << '\n';
        QFile::remove(fresh);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    kv::ForbidCoreDumps();
    QCoreApplication application(argc, argv);
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    QFile list(folder + QStringLiteral("Kelvane.dat"));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        err() << "UpdApp: no copy list at " << list.fileName() << '\n';
        return 1;
    }
    int failed = 0;
    int copied = 0;
    const QString separator = QStringLiteral(", ") + folder;
    const QString staging = folder + QStringLiteral("Updates/Network/");
    while (!list.atEnd()) {
        QString line = QString::fromUtf8(list.readLine());
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // The destination names a file directly in this folder; the source may hold ", " itself.
        const qsizetype at = line.lastIndexOf(separator);
        const QString name = at < 0 ? QString() : line.mid(at + separator.size());
        if (at <= 0 || name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..")) {
            err() << "UpdApp: line not understood: " << line << '\n';
            ++failed;
            continue;
        }
        const QString source = line.left(at);
        const QFileInfo sourceInfo(source);
        if (!source.startsWith(staging) || sourceInfo.isSymLink() || sourceInfo.absolutePath() + QLatin1Char('/') != staging) {
            err() << "UpdApp: not a checked file of " << staging << ": " << source << '\n';
            ++failed;
            continue;
        }
        if (copyInto(source, folder + name))
            ++copied;
        else
            ++failed;
    }
    QTextStream(stdout) << "UpdApp: " << copied << " files updated, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}
