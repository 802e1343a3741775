#include "windows/UpdateCheck.h"

#include "core/ErrorHandler.h"
#include "core/ProgramValues.h"
#include "core/RunLog.h"
#include "core/Settings.h"
#include "core/WorkingConnection.h"
#include "forms/FieldHelpers.h"
#include "forms/Help.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Internet.h"

#include <QAction>
#include <QApplication>
#include <QRegularExpression>

namespace kv {

namespace {

int updateCheckPause = 2000;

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

// A version text as the program writes its own: "1.02.0000".
bool isVersionText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,2}\\.\\d{2}\\.\\d{4}$"));
    return pattern.match(text).hasMatch();
}

// The text of a file on the update site; empty when it is not there.
QString siteText(const QString &address)
{
    const InternetAnswer answer = InternetRead(address);
    return answer.status >= 200 && answer.status < 300 ? QString::fromUtf8(answer.body) : QString();
}

// The package address opened in the user's browser, with the instructions first when the site has them.
void manualUpdate(const QString &base, const QStringList &fields, QWidget *window)
{
    ProgramValues &p = app().program;
    const QString updates = WritableFolder(p.ProgramFolder) + QStringLiteral("Updates/");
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

    const InternetAnswer answer = InternetRead(base + QStringLiteral("version.txt"));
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

    const QStringList fields = SplitFields(description, QStringLiteral("\t"));
    PauseWithEvents(updateCheckPause);
    const QString newest = fields.value(0).trimmed();
    if (!isVersionText(newest)) {
        rtnWriteLog(QStringLiteral("Update description not understood: ") + newest.left(40));
        return;
    }
    if (!(newest > version))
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
    if (fields.size() > 3)
        ErrorBoundary(IgnoreError, [&] { InternetRead(base + fields[3]); });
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
