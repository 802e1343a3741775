#include "windows/UpdateCheck.h"

#include "core/ErrorHandler.h"
#include "core/ProgramFiles.h"
#include "core/ProgramValues.h"
#include "core/RunLog.h"
#include "core/Settings.h"
#include "core/UpdateDescription.h"
#include "core/WorkingConnection.h"
#include "forms/FieldHelpers.h"
#include "forms/Help.h"
#include "platform/Archive.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Internet.h"
#include "platform/Signature.h"
#include "platform/Termination.h"

#include "BuildSettings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressDialog>

namespace kv {

namespace {

int updateCheckPause = 2000;

// What the site's texts and the package may take; tests make them small.
InternetLimits readLimits = ReadLimits;
InternetLimits downloadLimits = DownloadLimits;

// The public key packages are checked against; tests put their own in place.
QByteArray publicKey = QByteArray::fromHex(build::UpdatePublicKey);

// The files of the automatic update, downloaded in this order: the package, its
// detached signature, its notes and the description it belongs to.
const QStringList UpdateFiles = {QStringLiteral("Update.zip"), QStringLiteral("Update.zip.sig"), QStringLiteral("ReadMe.txt"),
                                 QStringLiteral("version.txt")};

enum class AutomaticUpdate { NotPossible, Cancelled };

// The interval of automatic checks when the settings give none.
constexpr int DefaultInterval = 30;

// The update site's address without a closing "/".
QString updateSite()
{
    QString site = app().settings.WebSite2.trimmed();
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site;
}

// The text of a file on the update site; empty when it is not there.
QString siteText(const QString &address)
{
    const InternetAnswer answer = InternetRead(address, readLimits);
    if (!answer.refusal.isEmpty())
        rtnWriteLog(QStringLiteral("Update site answer refused: ") + answer.refusal);
    return answer.status >= 200 && answer.status < 300 ? QString::fromUtf8(answer.body) : QString();
}

// The folder the automatic update downloads into.
QString updatesFolder()
{
    return ProgramFilePath(ProgramFile::Updates);
}

// Deletes everything in the updates folder (errors ignored).
void emptyUpdatesFolder()
{
    const QString folder = updatesFolder();
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

// Whether the description and this installation allow the automatic update;
// the log says why not when the site offers it.
bool automaticUpdatePossible(const QStringList &fields)
{
    const ProgramValues &p = app().program;
    if (fields.size() < 7 || fields[6].isEmpty())
        return false;
    QString why;
    if (!FileExists(p.ProgramFolder, p.ProgramName + QStringLiteral(".cfg")))
        why = QStringLiteral("no control database beside the program");
    else if (publicKey.isEmpty())
        why = QStringLiteral("this build has no update key");
    else if (UsesUserDataFolder())
        why = QStringLiteral("the program folder is read-only");
    if (why.isEmpty())
        return true;
    rtnWriteLog(QStringLiteral("Automatic update not used: ") + why);
    return false;
}

// The package as downloaded, read once: the bytes whose signature is checked
// are the bytes unpacked. Empty when it cannot be read.
QByteArray readPackage(const QString &folder, QString &fault)
{
    QFile package(folder + UpdateFiles[0]);
    QFile signature(folder + UpdateFiles[1]);
    if (!package.open(QIODevice::ReadOnly) || !signature.open(QIODevice::ReadOnly)) {
        fault = QStringLiteral("the package or its signature cannot be read");
        return {};
    }
    const QByteArray bytes = package.readAll();
    if (!VerifySignature(bytes, signature.readAll(), publicKey)) {
        fault = QStringLiteral("the signature does not match the package");
        return {};
    }
    return bytes;
}

// Why an unpacked, signed package may not be installed: the version its signed
// VERSION file names must be newer than this program's, so an older package
// the maker once signed is never installed again.
QString versionFault(const QString &folder)
{
    QFile file(folder + QStringLiteral("VERSION"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("it names no version (VERSION)");
    const QString version = QString::fromUtf8(file.readLine(64)).trimmed();
    if (!IsNewerVersion(version, app().program.ProgramVersion))
        return QStringLiteral("its version %1 is not newer than this program's %2").arg(version.left(20), app().program.ProgramVersion);
    return {};
}

// The automatic update: downloads the package, checks its signature, unpacks it
// and starts the updater it holds, which ends the program. Returns when the
// update cannot be done this way (the browser download follows) or the user
// cancelled it.
AutomaticUpdate automaticUpdate(const QString &base, QWidget *window)
{
    ProgramValues &p = app().program;
    const QString folder = updatesFolder();
    emptyUpdatesFolder();
    for (int i = 0; i < UpdateFiles.size(); ++i) {
        bool cancelled = false;
        if (!InternetGetFile(base + UpdateFiles[i], folder + UpdateFiles[i], true, &cancelled)) {
            if (cancelled) {
                rtnWriteLog(QStringLiteral("Application update download cancelled"));
                emptyUpdatesFolder();
                return AutomaticUpdate::Cancelled;
            }
            p.MessageText = QStringLiteral("An error occured while downloading the application update files.") + QLatin1Char('\n')
                            + QStringLiteral("Please try the Update Process again.  If the problem persists, ")
                            + QStringLiteral("Please contact Technical Support.");
            rtnWriteLog(p.MessageText + QLatin1Char(' ') + QString::number(i));
            emptyUpdatesFolder();
            return AutomaticUpdate::NotPossible;
        }
        rtnStatusMessage(window, QStringLiteral("File Download ") + QString::number(i) + QStringLiteral(" of 3 Completed"));
    }

    // Only a package signed with the maker's key is ever unpacked or run, and
    // only when the version it names is newer than this program.
    QString fault;
    const QByteArray package = readPackage(folder, fault);
    if (fault.isEmpty()) {
        fault = UnpackArchive(package, folder);
        if (!fault.isEmpty())
            fault = QStringLiteral("it cannot be unpacked: ") + fault;
    }
    if (fault.isEmpty())
        fault = versionFault(folder);
    const QString updater = folder + QLatin1Char('U') + p.ProgramName;
    if (fault.isEmpty() && !QFileInfo(updater).isFile())
        fault = QStringLiteral("it holds no updater U") + p.ProgramName;
    if (!fault.isEmpty()) {
        rtnWriteLog(QStringLiteral("Update package refused, ") + fault + QStringLiteral(": Standard Process used"));
        emptyUpdatesFolder();
        return AutomaticUpdate::NotPossible;
    }
    QFile::setPermissions(updater, QFile::permissions(updater) | QFile::ExeOwner | QFile::ReadOwner);
    rtnWriteLog(QStringLiteral("Calling '") + updater);
    if (rtnLaunchProgram(updater, QString(), 1, true) == 0)
        return AutomaticUpdate::NotPossible;
    EndProgram(0);
}

// The package address opened in the user's browser, with the instructions first when the site has them.
void manualUpdate(const QString &base, const QStringList &fields, QWidget *window)
{
    ProgramValues &p = app().program;
    const QString updates = updatesFolder();
    if (fields.size() > 2) {
        const QString instructions = siteText(base + fields[2]);
        if (!instructions.isEmpty()) {
            rtnWriteLog(QStringLiteral("Upgrade instructions displayed"));
            p.MessageText = instructions + QStringLiteral("We suggest using the following download directory: ") + updates + QLatin1Char('\n');
            DefaultCursor();
            MsgBox(p.MessageText, Msg::Information, p.MessageTitle);
        }
    }
    const QString package = base + fields.value(1);
    rtnWriteLog(QStringLiteral("File download initiated: ") + package);
    rtnShellOpen(package, window);
}

void checkForUpdates(bool automatic, QWidget *window)
{
    ProgramValues &p = app().program;
    BusyCursor();
    rtnStatusMessage(window, QStringLiteral("Checking for Program Updates..."));
    if (DatabaseStatusTest *test = app().installed.databaseStatusTest)
        test->testDatabaseStatus();
    const QString version = p.ProgramVersion;
    const QString site = updateSite();
    const QString base = site + QLatin1Char('/') + p.ProgramName.toUpper() + QLatin1Char('/');
    rtnWriteLog(QStringLiteral("Checking for Program Updates"));
    p.MessageTitle = p.ProgramTitle + QStringLiteral(" - Checking for Updates");
    rtnShellOpen(site + QStringLiteral("/cgi/updates.pl") + QStringLiteral("?product=") + app().settings.ProductFamily + QLatin1Char('-')
                     + VersionCode(version) + QStringLiteral("-U"),
                 window);

    const InternetAnswer answer = InternetRead(base + QStringLiteral("version.txt"), readLimits);
    if (!answer.refusal.isEmpty())
        rtnWriteLog(QStringLiteral("Update site answer refused: ") + answer.refusal);
    QString description = QString::fromUtf8(answer.body);
    // The description is one line; its line end is not part of the last field.
    while (description.endsWith(QLatin1Char('\n')) || description.endsWith(QLatin1Char('\r')))
        description.chop(1);
    const bool missing = answer.notFound() || description.indexOf(QStringLiteral("File Not Found"), 1, Qt::CaseInsensitive) >= 1
                         || description.indexOf(QStringLiteral("Page Not Found"), 1, Qt::CaseInsensitive) >= 1;
    if (!missing && description.isEmpty()) {
        rtnWriteLog(QStringLiteral("No Internet Connection"));
        if (!automatic) {
            p.MessageText = QStringLiteral("There was a problem accessing the internet update web site.") + QStringLiteral("\n\n")
                            + QStringLiteral("Make sure that you have an active internet connection and try again.") + QStringLiteral("\n\n")
                            + QStringLiteral("Should the problem persist, please contact Technical Support by going to our web site.")
                            + QLatin1Char('\n');
            DefaultCursor();
            MsgBox(p.MessageText, Msg::Exclamation, p.MessageTitle);
        }
        return;
    }
    if (missing) {
        rtnWriteLog(QStringLiteral("No Updates Available"));
        // Only a check the user asked for says so; the automatic one stays quiet.
        if (!automatic) {
            p.MessageText = QStringLiteral("There are no program updates available for ") + p.ProgramTitle + QLatin1Char('.')
                            + QStringLiteral("\n\n") + QStringLiteral("Please check back another time");
            DefaultCursor();
            MsgBox(p.MessageText, Msg::Information, p.MessageTitle);
        }
        return;
    }

    const UpdateDescription offered = ReadUpdateDescription(answer.body);
    const QStringList &fields = offered.fields;
    PauseWithEvents(updateCheckPause);
    const QString &newest = offered.newest;
    if (!offered.understood) {
        rtnWriteLog(QStringLiteral("Update description not understood: ") + newest.left(40));
        return;
    }
    if (!IsNewerVersion(newest, version))
        return;
    DefaultCursor();
    rtnWriteLog(QStringLiteral("A new version is available: ") + newest);
    p.MessageText = QStringLiteral("A new version (V") + newest + QStringLiteral(") ") + QStringLiteral(" of the ") + p.ProgramTitle
                    + QStringLiteral(" has been released.") + QStringLiteral("\n\n") + QStringLiteral("This program version is V") + version
                    + QLatin1Char('.') + QStringLiteral("\n\n") + QStringLiteral("Would you like to download an update for this application now?");
    p.MsgResponse = MsgBox(p.MessageText, Msg::Question | Msg::YesNo, p.MessageTitle);
    if (p.MsgResponse != Msg::AnswerYes) {
        rtnWriteLog(QStringLiteral("Application Update offer declined"));
        return;
    }
    BusyCursor();
    // The notification address is fetched once; what it answers is not used.
    if (fields.size() > 3 && !fields[3].isEmpty())
        ErrorBoundary(IgnoreError, [&] { InternetRead(base + fields[3], readLimits); });
    if (automaticUpdatePossible(fields) && automaticUpdate(base, window) == AutomaticUpdate::Cancelled)
        return;
    manualUpdate(base, fields, window);
}

void captionSwitch(QAction *entry, bool on)
{
    if (entry)
        entry->setText((on ? QStringLiteral("&Disable") : QStringLiteral("&Enable")) + QStringLiteral(" Automatic Updates"));
}

}  // namespace

QString VersionCode(const QString &versionText)
{
    const QString &v = versionText;
    if (v.size() == 9)
        return QLatin1Char('0') + v.left(1) + v.mid(2, 2) + v.right(2);
    return v.left(2) + v.mid(3, 2) + v.right(2);
}

int CountFields(const QString &text, const QString &delimiter)
{
    return 1 + int(text.count(delimiter, Qt::CaseInsensitive));
}

QStringList SplitFields(const QString &text, const QString &delimiter)
{
    return text.split(delimiter, Qt::KeepEmptyParts, Qt::CaseInsensitive);
}

bool AutoUpdateDue(const QDate &lastDate, int interval, const QDate &today)
{
    return !lastDate.isValid() || lastDate.addDays(interval) <= today;
}

void setUpdateCheckPause(int milliseconds)
{
    updateCheckPause = milliseconds;
}

void setUpdateLimits(const InternetLimits &read, const InternetLimits &download)
{
    readLimits = read;
    downloadLimits = download;
}

void setUpdatePublicKey(const QByteArray &key)
{
    publicKey = key;
}

QByteArray UpdatePublicKey()
{
    return publicKey;
}

bool InternetGetFile(const QString &address, const QString &path, bool replace, bool *cancelled)
{
    ProgramValues &p = app().program;
    QWidget *window = QApplication::activeWindow();
    p.MessageText = QStringLiteral("Downloading Program Updates...");
    rtnStatusMessage(window, p.MessageText);
    rtnWriteLog(p.MessageText + address);
    if (replace && QFileInfo::exists(path))
        QFile::remove(path);
    PauseWithEvents(100);
    if (QFileInfo::exists(path)) {
        rtnWriteLog(QStringLiteral("modUpdates:InternetGetFile:Unable to delete files"));
        return false;
    }

    QProgressDialog progress(p.MessageText + QLatin1Char('\n') + QFileInfo(path).fileName(), QStringLiteral("Cancel"), 0, 0, window);
    progress.setWindowTitle(p.MessageTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    progress.setMinimumWidth(380);
    progress.show();
    // Kilobytes, so that any package fits the bar's range.
    const InternetAnswer answer = InternetDownload(address, path, [&](qint64 received, qint64 total) {
        if (total > 0)
            progress.setMaximum(int(qMin<qint64>(total / 1024, INT_MAX)));
        progress.setValue(int(qMin<qint64>(received / 1024, INT_MAX)));
        return !progress.wasCanceled();
    }, downloadLimits);
    progress.hide();
    if (!answer.refusal.isEmpty())
        rtnWriteLog(QStringLiteral("modUpdates:InternetGetFile:Download refused, ") + answer.refusal + QStringLiteral(": ") + address);
    if (cancelled)
        *cancelled = answer.cancelled || progress.wasCanceled();

    if (QFileInfo::exists(path)) {
        rtnStatusMessage(window, QStringLiteral("Program Update Download Complete"));
        rtnWriteLog(QStringLiteral("Program Update Download Complete"));
        return true;
    }
    if (answer.notFound())
        rtnWriteLog(QStringLiteral("modUPdates:InternetGetFile:File not found: ") + address);
    return false;
}

void mnuUpdateCheck_Click(bool automatic, QWidget *window)
{
    if (!window)
        window = QApplication::activeWindow();
    Guarded(QStringLiteral("modUpdates:mnuUpdateCheck_Click"), [&] { checkForUpdates(automatic, window); }, {err::ObjectNotSet});
    rtnStatusMessage(window, QString(""));
    DefaultCursor();
}

bool rtnSetAutoUpdates(QAction *menuEntry)
{
    SettingsRecord &s = app().settings;
    ErrorBoundary(
        [&](const AppError &error) {
            if (error.number() != err::ItemNotFound) {
                StandardErrorHandler(QStringLiteral("modUpdates:rtnSetAutoUpdates"), error);
                return;
            }
            // A settings table without the columns: no automatic updates.
            if (menuEntry)
                menuEntry->setVisible(false);
            s.Opt3 = false;
            ErrorBoundary(IgnoreError, [] { rtnSaveINIData(2, 3); });
        },
        [&] {
            captionSwitch(menuEntry, s.Opt3);
            if (!s.Opt3)
                return;
            const int interval = s.Interval > 0 ? s.Interval : DefaultInterval;
            if (AutoUpdateDue(s.LastDate, interval, Today())) {
                s.Interval = interval;
                s.LastDate = Today();
                rtnSaveINIData(4, 0);
                mnuUpdateCheck_Click(true);
            }
        });
    return s.Opt3;
}

bool rtnToggleAutoUpdates(QAction *menuEntry)
{
    SettingsRecord &s = app().settings;
    Guarded(QStringLiteral("modUpdates:rtnSetAutoUpdates"), [&] {
        const bool wasOn = menuEntry && menuEntry->text().mid(1, 1) == QLatin1String("D");
        s.Opt3 = !wasOn;
        captionSwitch(menuEntry, s.Opt3);
        rtnSaveINIData(2, 3);
        if (s.Opt3)
            rtnSetAutoUpdates(menuEntry);
    });
    return s.Opt3;
}

}  // namespace kv
