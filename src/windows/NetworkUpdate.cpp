#include "windows/NetworkUpdate.h"

#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "core/RunLog.h"
#include "core/Startup.h"
#include "core/UpdateDescription.h"
#include "core/WorkingConnection.h"
#include "forms/Help.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/RegistryStore.h"
#include "platform/Signature.h"
#include "platform/Termination.h"
#include "windows/UpdateCheck.h"

#include <QCryptographicHash>
#include <QDir>

#include <algorithm>

namespace kv {

namespace {

// The name of the program's own file, the same in every folder.
QString programFile()
{
    return app().program.ProgramName;
}

// The network folder: the first of the setting, the user's "NDir" and the
// folder the shared database names that is an absolute path to a folder. What
// the settings keep for a server database is the server's host name, and a
// relative name would depend on the working folder: neither is ever taken.
QString networkFolder()
{
    const SettingsRecord &s = app().settings;
    const QStringList candidates{s.NetworkFolder, GetSetting(app().program.ProgramName, QStringLiteral("Directories"), QStringLiteral("NDir")),
                                 s.UpdateFolder};
    for (const QString &candidate : candidates) {
        const QString folder = candidate.trimmed();
        if (QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir())
            return WithSlash(folder);
    }
    return {};
}

// The most a file of a network update may hold.
constexpr qint64 MostFileBytes = 256LL * 1024 * 1024;

struct CheckedFile
{
    QString name;
    QByteArray bytes;
    QFile::Permissions permissions;
};

// The files the network folder's signed list names, each read once and checked
// against its SHA-256 in the list. The list, NAME.files, holds "version V" and
// then a "SHA-256 (hex)  file name" line per file; NAME.files.sig is the
// Ed25519 signature of the list by the update key. Empty, with `why`, when
// there is no key, no list, no good signature, no newer version, or a file
// that differs from the list.
QList<CheckedFile> checkedFiles(const QString &folder, QString &why)
{
    const QByteArray key = UpdatePublicKey();
    const QString listName = programFile() + QStringLiteral(".files");
    if (key.isEmpty()) {
        why = QStringLiteral("this build has no update key");
        return {};
    }
    // Regular files only: a named pipe planted in the folder must not hold the program up.
    QFile list;
    QFile signature;
    if (!OpenRegularFileForReading(list, folder + listName) || !OpenRegularFileForReading(signature, folder + listName + QStringLiteral(".sig"))) {
        why = QStringLiteral("the folder has no signed file list (%1 and %1.sig)").arg(listName);
        return {};
    }
    const QByteArray text = list.read(1024 * 1024);
    if (!VerifySignature(text, signature.read(128), key)) {
        why = QStringLiteral("the signature does not match the file list");
        return {};
    }
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString version = lines.value(0).startsWith(QLatin1String("version ")) ? lines.value(0).mid(8).trimmed() : QString();
    if (!IsNewerVersion(version, app().program.ProgramVersion)) {
        why = QStringLiteral("the file list's version '%1' is not newer than this program's %2").arg(version.left(20), app().program.ProgramVersion);
        return {};
    }
    QList<CheckedFile> files;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const QByteArray digest = QByteArray::fromHex(line.left(64).toLatin1());
        const QString name = line.mid(64).trimmed();
        if (digest.size() != 32 || name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".")
            || name == QLatin1String("..")) {
            why = QStringLiteral("line %1 of the file list is not understood").arg(i + 1);
            return {};
        }
        QFile file;
        if (IsSymbolicLink(folder + name) || !OpenRegularFileForReading(file, folder + name)) {
            why = QStringLiteral("'%1' of the file list cannot be read").arg(name);
            return {};
        }
        CheckedFile checked{name, file.read(MostFileBytes + 1), file.permissions()};
        if (QCryptographicHash::hash(checked.bytes, QCryptographicHash::Sha256) != digest) {
            why = QStringLiteral("'%1' differs from the signed file list").arg(name);
            return {};
        }
        files << checked;
    }
    // The program's own file is what the update is for: a list without it would
    // leave new files beside the old program.
    if (std::none_of(files.cbegin(), files.cend(), [](const CheckedFile &f) { return f.name == programFile(); })) {
        why = QStringLiteral("the file list does not name %1").arg(programFile());
        return {};
    }
    return files;
}

// Puts the checked bytes where the update program takes them from; false with
// `why` when they cannot be written.
bool stageFiles(const QList<CheckedFile> &files, const QString &staging, QString &why)
{
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging)) {
        why = QStringLiteral("the folder %1 cannot be made").arg(staging);
        return false;
    }
    const QFile::Permissions kept = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                    | QFile::ReadOther | QFile::ExeOther;
    for (const CheckedFile &checked : files) {
        const QString path = staging + checked.name;
        QString error;
        if (!WriteWholeFile(path, checked.bytes, &error)
            || !QFile::setPermissions(path, (checked.permissions & kept) | QFile::ReadOwner | QFile::WriteOwner)) {
            why = QStringLiteral("'%1' cannot be written (%2)").arg(path, error);
            QDir(staging).removeRecursively();
            return false;
        }
    }
    return true;
}

// Writes the copy list beside the program, replacing an older one whole.
void writeUpdateList(const QStringList &lines)
{
    const ProgramValues &p = app().program;
    QString why;
    if (!WriteWholeFile(WithSlash(p.ProgramFolder) + p.ProgramName + QStringLiteral(".dat"), (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), &why))
        throw AppError(err::PathFileAccess, why);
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
    if (folder.isEmpty()) {
        rtnWriteLog(QStringLiteral("Network update: no network folder (an absolute path to a folder) is set"));
        p.MessageText = QStringLiteral("No network folder is set for the update of ") + p.ProgramName + QStringLiteral(".") + QLatin1Char('\n')
                        + QStringLiteral("A full installation must be done manually.");
        MsgBox(p.MessageText, Msg::Information, p.MessageTitle);
        return;
    }

    if (QFileInfo::exists(folder + programFile()) && !majorUpdate) {
        const QString updater = programFolder + QLatin1String(NetworkUpdaterName);
        if (QFileInfo(updater).isFile()) {
            // Only files the signed list names, checked and copied here first,
            // ever reach the update program.
            QString why;
            const QList<CheckedFile> files = checkedFiles(folder, why);
            const QString staging = programFolder + QLatin1String(NetworkStagingFolder);
            if (why.isEmpty() && stageFiles(files, staging, why)) {
                p.MessageText = p.ProgramName + QStringLiteral(" will be updated to the current version automatically.") + QLatin1Char('\n')
                                + QStringLiteral("Re-run the application to use the new program version.") + QStringLiteral("\n\n") + closing;
                MsgBox(p.MessageText, Msg::Information, p.MessageTitle);
                writeUpdateList(NetworkUpdateList(staging, programFolder, programFile()));
                rtnWriteLog(QStringLiteral("Network update handed to ") + updater);
                handOver(updater, 1);
            }
            // Nothing of a folder whose files could not be checked is run or copied.
            rtnWriteLog(QStringLiteral("Network update refused, ") + why + QStringLiteral(": ") + folder);
            p.MessageText = QStringLiteral("The update files in '") + folder + QStringLiteral("' could not be checked (") + why
                            + QStringLiteral(").") + QLatin1Char('\n') + QStringLiteral("A full installation must be done manually.");
            MsgBox(p.MessageText, Msg::Exclamation, p.MessageTitle);
            return;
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
