/*
 * Passes requests to open documents and start programs to QDesktopServices and QProcess, through
 * one replaceable object shared by all callers of shell().
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace kv {
namespace {

QUrl toUrl(const QString &pathOrUrl)
{
    const QUrl url(pathOrUrl);
    // A one-letter scheme is taken for a drive letter: "C:/a.pdf" parses with scheme "c" and
    // becomes a local file, as does text with no scheme.
    if (url.isValid() && url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath());
}

class DesktopShell : public ShellSeam
{
public:
    bool openDocument(const QString &pathOrUrl) override
    {
        return QDesktopServices::openUrl(toUrl(pathOrUrl));
    }

    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }

    qint64 startCommand(const QString &commandLine) override
    {
        QStringList parts = QProcess::splitCommand(commandLine);
        if (parts.isEmpty())
            return 0;
        const QString program = parts.takeFirst();
        qint64 pid = 0;
        return QProcess::startDetached(program, parts, QString(), &pid) ? pid : 0;
    }
};

std::unique_ptr<ShellSeam> &current()
{
    static std::unique_ptr<ShellSeam> seam = std::make_unique<DesktopShell>();
    return seam;
}

}  // namespace

ShellSeam &shell() { return *current(); }

void setShell(std::unique_ptr<ShellSeam> seam)
{
    // The previous object is destroyed here, so a reference kept from an earlier shell() call must
    // not be used afterwards.
    current() = seam ? std::move(seam) : std::make_unique<DesktopShell>();
}

}  // namespace kv
