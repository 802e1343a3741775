/*
 * Fills the shared program values in app().program at start-up and, at the other end, releases
 * handles, closes windows and ends the process. The steps that set program values or close things
 * run in separate error boundaries, so one failure does not keep the next step from running.
 * ProgramExit joins rtnCloseAll to the end of the process; rtnCloseConnection and
 * rtnUnloadAllForms are separate calls that it does not make.
 */
#include "core/Startup.h"

#include "BuildSettings.h"
#include "core/ErrorHandler.h"
#include "core/NumberFormat.h"
#include "core/ProgramValues.h"
#include "core/RunLog.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/Termination.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QGuiApplication>
#include <QWindow>

namespace kv {

void SetProgramGlobals(const QString &programFile)
{
    ProgramValues &p = app().program;
    // Without an application object the name stays empty: the folder and date steps then throw
    // inside their boundaries, and the other values are still set.
    const QString file = programFile.isEmpty() && QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : programFile;
    const QFileInfo info(file);
    ErrorBoundary(EnterDebugMode, [&] {
        if (file.isEmpty())
            throw AppError(err::FileNotFound, QStringLiteral("File not found"));
        // absolutePath ends in a slash only at a root: "/opt/kv" becomes "/opt/kv/", while "/"
        // stays as it is.
        p.ProgramFolder = info.absolutePath();
        if (!p.ProgramFolder.endsWith(QLatin1Char('/')))
            p.ProgramFolder += QLatin1Char('/');
    });
    ErrorBoundary(EnterDebugMode, [&] { p.ProgramVersion = VersionText(build::VersionMajor, build::VersionMinor, build::VersionRevision); });
    ErrorBoundary(EnterDebugMode, [&] { p.ProgramName = info.completeBaseName(); });
    ErrorBoundary(EnterDebugMode, [&] {
        p.ProgramTitle = QString::fromUtf8(build::ProductTitle);
        p.ApplicationTitle = p.ProgramTitle;
    });
    ErrorBoundary(EnterDebugMode, [&] {
        if (!info.exists())
            throw AppError(err::FileNotFound, QStringLiteral("File not found"));
        p.ProgramDate = FormatDateTime(info.lastModified(), QStringLiteral("MM/DD/YYYY"));
    });
}

void SetCompanyInfo(const QString &companyText)
{
    ProgramValues &p = app().program;
    const qsizetype blank = companyText.indexOf(QLatin1Char(' '));
    p.CompanyShortName = blank < 0 ? companyText : companyText.left(blank);
    p.CompanyLines.clear();
    qsizetype start = 0;
    qsizetype semicolon;
    // "Ab Cd; Ef" gives the lines "Ab Cd" and "Ef", and the short name "Ab". Two semicolons in a
    // row leave an empty line in the list.
    while ((semicolon = companyText.indexOf(QLatin1Char(';'), start)) >= 0) {
        p.CompanyLines << companyText.mid(start, semicolon - start).trimmed();
        start = semicolon + 1;
    }
    // The rest after the last ";" counts only when something is left of it.
    if (start < companyText.size() - 1)
        p.CompanyLines << companyText.mid(start).trimmed();
}

void SetCompanyInfo()
{
    SetCompanyInfo(QString::fromUtf8(build::CompanyText));
}

QString SplashCompanyText(const QString &companyText)
{
    return QString(companyText).replace(QLatin1Char(';'), QStringLiteral(" *"));
}

QString ChooseConfigFileName(const QString &programFolder, const QString &programName)
{
    const QString cfg = programName + QStringLiteral(".cfg");
    // Only the .cfg file is looked for; the .mdb name is returned whether or not that file exists.
    return FileExists(programFolder, cfg) ? cfg : programName + QStringLiteral(".mdb");
}

QString ConfiguredDbPassword()
{
    const QString fromEnvironment = QProcessEnvironment::systemEnvironment().value(QStringLiteral("KELVANE_DB_PASSWORD"));
    // A variable that is set but empty counts as not set.
    return fromEnvironment.isEmpty() ? QString::fromUtf8(build::DefaultDbPassword) : fromEnvironment;
}

void rtnCloseAll()
{
    ErrorBoundary(IgnoreError, [] { closeRunLog(); });
    ErrorBoundary(IgnoreError, [] {
        DatabaseState &db = app().db;
        if (db.ControlDatabase)
            db.ControlDatabase->close();
        db.ControlDatabase.reset();
    });
}

void rtnCloseConnection()
{
    ErrorBoundary(IgnoreError, [] {
        DatabaseState &db = app().db;
        if (db.DbConnection)
            db.DbConnection->close();
        db.DbConnection.reset();
    });
}

void rtnUnloadAllForms()
{
    ErrorBoundary(IgnoreError, [] {
        if (StartupServices *services = app().installed.startup) {
            services->unloadAllForms();
            return;
        }
        // The window list belongs to a GUI application; with a console application, or none at
        // all, there is nothing to close.
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return;
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            (*it)->close();
    });
}

void ProgramExit()
{
    rtnCloseAll();
    // Does not return, so the closing has to come first.
    EndProgram(0);
}

}  // namespace kv
