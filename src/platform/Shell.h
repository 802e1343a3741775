// Opening documents and addresses and starting programs, behind one seam.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace kv {

class ShellSeam
{
public:
    virtual ~ShellSeam() = default;
    // Opens a file or address with the user's default application; false when it could not.
    virtual bool openDocument(const QString &pathOrUrl) = 0;
    // Starts a program without waiting; false when it could not be started.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
    // Starts a command line ("program" args, quoted where needed); the process
    // id, or 0 when nothing was started.
    virtual qint64 startCommand(const QString &commandLine) = 0;
};

ShellSeam &shell();
// Replaces the shell (tests install a scripted one); null restores the real one.
void setShell(std::unique_ptr<ShellSeam> seam);

}  // namespace kv
