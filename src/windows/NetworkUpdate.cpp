#include "windows/NetworkUpdate.h"

#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "core/RunLog.h"
#include "core/Startup.h"
#include "core/WorkingConnection.h"
#include "forms/Help.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/RegistryStore.h"
#include "platform/Termination.h"

#include <QDir>
#include <QSaveFile>

namespace kv {

namespace {

// The name of the program's own file, the same in every folder.
QString programFile()
{
    return app().program.ProgramName;
}

// The network folder: the setting, else the user's "NDir", else the folder the
// shared database names.
QString networkFolder()
{
    const SettingsRecord &s = app().settings;
    QString folder = s.NetworkFolder;
    if (folder.isEmpty())
        folder = GetSetting(app().program.ProgramName, QStringLiteral("Directories"), QStringLiteral("NDir"));
    if (folder.isEmpty())
        folder = s.UpdateFolder;
    return WithSlash(folder);
}

// Writes the copy list beside the program, replacing an older one whole.
void writeUpdateList(const QStringList &lines)
{
    const ProgramValues &p = app().program;
    QSaveFile file(WithSlash(p.ProgramFolder) + p.ProgramName + QStringLiteral(".dat"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw AppError(err::PathFileAccess, file.errorString());
    for (const QString &line : lines)
        file.write((line + QLatin1Char('\n')).toUtf8());
    if (!file.commit())
        throw AppError(err::PathFileAccess, file.errorString());
}

// Closes everything, starts `program` and ends.
[[noreturn]] void handOver(const QString &program, int windowStyle)
{
    rtnCloseAll();
    rtnCloseConnection();
    rtnLaunchProgram(program, QString(), windowStyle, true);
    rtnUnloadAllForms();
    EndProgram(0);
}

void updateApplication(bool majorUpdate)
{
    ProgramValues &p = app().program;
    const QString closing = QStringLiteral("Contact Information Services if ") + p.ProgramName + QStringLiteral(" fails to start properly")
                            + QLatin1Char('\n') + p.ProgramName + QStringLiteral(" is terminating");
    const QString folder = networkFolder();
    const QString programFolder = WithSlash(p.ProgramFolder);

    if (QFileInfo::exists(folder + programFile()) && !majorUpdate) {
        const QString updater = programFolder + QLatin1String(NetworkUpdaterName);
        if (QFileInfo(updater).isFile()) {
            p.MessageText = p.ProgramName + QStringLiteral(" will be updated to the current version automatically.") + QLatin1Char('\n')
                            + QStringLiteral("Re-run the application to use the new program version.") + QStringLiteral("\n\n") + closing;
            MsgBox(p.MessageText, Msg::Information, p.MessageTitle);
            writeUpdateList(NetworkUpdateList(folder, programFolder, programFile()));
            rtnWriteLog(QStringLiteral("Network update handed to ") + updater);
            handOver(updater, 1);
        }
    }

    QString setup = folder + QStringLiteral("Setup/Disk1/setup");
    if (!QFileInfo::exists(setup))
        setup = folder + QStringLiteral("Setup/setup");
    if (!QFileInfo::exists(setup)) {
        p.MessageText = QStringLiteral("Unable to locate the Setup Installation file at '") + setup + QStringLiteral("'.") + QLatin1Char('\n')
                        + QStringLiteral("A full installation must be done manually.");
        MsgBox(p.MessageText, Msg::Information, p.MessageTitle);
        return;
    }
    p.MessageText = QStringLiteral("Respond 'YES' to run Install Shield to re-install the application for you.") + QLatin1Char('\n')
                    + QStringLiteral("-or-") + QLatin1Char('\n') + QStringLiteral("Respond 'NO' to skip the installation process")
                    + QStringLiteral("\n\n") + QStringLiteral("You may re-run ") + p.ProgramName
                    + QStringLiteral(" after the new installation is complete.") + QStringLiteral("\n\n") + closing;
    p.MsgResponse = MsgBox(p.MessageText, Msg::YesNo, p.MessageTitle);
    if (p.MsgResponse != Msg::AnswerYes)
        return;
    rtnWriteLog(QStringLiteral("Network installation started: ") + setup);
    handOver(setup, 2);
}

class NetworkUpdate : public ApplicationUpdater
{
public:
    void UpdateApplication(bool majorUpdate) override { kv::UpdateApplication(majorUpdate); }
};

}  // namespace

QStringList NetworkUpdateList(const QString &networkFolder, const QString &programFolder, const QString &programFile)
{
    const QString from = WithSlash(networkFolder);
    const QString to = WithSlash(programFolder);
    QStringList lines{from + programFile + QStringLiteral(", ") + to + programFile};
    const QStringList files = QDir(from).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : files) {
        // A name with a line break would split its line in two.
        if (name == programFile || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
            continue;
        lines << from + name + QStringLiteral(", ") + to + name;
    }
    return lines;
}

void UpdateApplication(bool majorUpdate)
{
    Guarded(QStringLiteral("UpdateApplication"), [&] { updateApplication(majorUpdate); });
}

void InstallNetworkUpdate()
{
    static NetworkUpdate update;
    app().installed.applicationUpdater = &update;
}

}  // namespace kv
