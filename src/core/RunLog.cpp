/*
 * Keeps the run log and ends the program when an error is fatal. The first rtnWriteLog opens the
 * log through openLog, which has TestForTermination search the previous run's log before that file
 * is emptied; the findings wait in LogHeaderText and go into the new heading. The open file, print
 * column and last entry time are shared through app().log, so the writing helpers continue one
 * another's line. rtnFatalError logs the message that the next run's search looks for, closes
 * things down and calls EndProgram.
 */
#include "core/RunLog.h"

#include "core/ErrorHandler.h"
#include "core/NumberFormat.h"
#include "core/ProgramFiles.h"
#include "core/ProgramValues.h"
#include "core/Startup.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/SystemInfo.h"
#include "platform/Termination.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QTextStream>

namespace kv {
namespace {

const QString CrLf = QStringLiteral("\r\n");
constexpr int TimeColumn = 50;

// Writes text to the log, keeping track of the print position (1-based column).
void put(const QString &text)
{
    LogState &log = app().log;
    QString out = text;
    // Existing pairs are first reduced to a single line feed; otherwise the second replacement
    // would turn "\r\n" into "\r\r\n".
    out.replace(CrLf, QStringLiteral("\n")).replace(QLatin1Char('\n'), CrLf);
    const QByteArray bytes = out.toUtf8();
    if (log.file->write(bytes) != bytes.size())
        throw AppError(err::BadFileNumber, QStringLiteral("The log file cannot be written."));
    // Counts the characters on the current line, not bytes: "ab\r\ncd" has its last break at index
    // 3 of 6, which leaves 2. A text without a break adds to the count so far.
    const qsizetype lastBreak = out.lastIndexOf(QLatin1Char('\n'));
    log.column = lastBreak < 0 ? log.column + int(out.size()) : int(out.size() - lastBreak - 1);
}

void endLine()
{
    put(CrLf);
    // Hands over each finished line at once, so that it does not wait in the file's buffer if the
    // program dies.
    app().log.file->flush();
}

// Moves to print column 50; a line already past it continues on the next line.
void tabToTimeColumn()
{
    // The next free column. With 12 characters on the line, 50 - 1 - 12 = 37 spaces put the time
    // at column 50. After endLine the count is 0 and 49 spaces follow.
    const int column = app().log.column + 1;
    if (column > TimeColumn)
        endLine();
    put(QString(TimeColumn - 1 - app().log.column, QLatin1Char(' ')));
}

QString programFilePath()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

void openLog()
{
    LogState &log = app().log;
    const QString path = runLogPath();
    // The previous log is examined once, even when this log cannot be opened.
    if (!log.examined) {
        log.LogHeaderText.clear();
        // Must come before the open below, which truncates the same file and would destroy what is
        // searched for.
        TestForTermination(path);
        log.examined = true;
    }
    // The run's log is begun once; after everything was closed (a fatal error)
    // later entries are added to it, never written over it. A symbolic link in
    // its place is not followed: the file it points to is never written.
    auto file = std::make_shared<QFile>();
    QString why;
    if (!OpenFileForWritingNoFollow(*file, path, QIODevice::WriteOnly | (log.started ? QIODevice::Append : QIODevice::Truncate), &why)) {
        if (!log.refusalTold) {
            log.refusalTold = true;
            qWarning("The run log '%s' %s; this run writes no log.", qPrintable(path), qPrintable(why));
        }
        throw AppError(err::BadFileNumber, QStringLiteral("The log file '%1' %2.").arg(path, why));
    }
    if (log.started) {
        log.file = file;
        log.column = 0;
        return;
    }
    log.file = file;
    // Set before the heading is written, so that after a failure halfway through it a later open
    // appends rather than truncates.
    log.started = true;
    log.column = 0;
    const ProgramValues &p = app().program;
    const QDateTime built = QFileInfo(programFilePath()).lastModified();
    put(QStringLiteral("Program: %1; Version: %2; Date: %3; Time: %4")
            .arg(p.ProgramName, p.ProgramVersion, p.ProgramDate, FormatDateTime(built, QStringLiteral("Long Time"))));
    endLine();
    put(QStringLiteral("OS: ") + GetOSName());
    endLine();
    put(QStringLiteral("Log File: '") + path + QLatin1Char('\''));
    endLine();
    if (!log.LogHeaderText.isEmpty()) {
        put(log.LogHeaderText);
        endLine();
    }
    // Where this run keeps the files it writes.
    put((UsesUserDataFolder() ? QStringLiteral("Files Folder (user's data folder): '") : QStringLiteral("Files Folder (program's folder): '"))
        + WrittenFilesFolder() + QLatin1Char('\''));
    endLine();
}

}  // namespace

QString runLogPath()
{
    return ProgramFilePath(ProgramFile::RunLog);
}

QString errorLogCopyPath()
{
    return ProgramFilePath(ProgramFile::ErrorLogCopy);
}

void rtnWriteLog(const QString &text)
{
    try {
        const QDateTime now = Now();
        LogState &log = app().log;
        if (!log.file)
            openLog();
        QString elapsed;
        // Empty until a first entry succeeds. closeRunLog leaves it set, so a reopened log carries
        // on with elapsed times and no second "Log started" line.
        if (log.LastLogTime) {
            elapsed = GetElapsedTime(*log.LastLogTime, now.time());
        } else {
            put(QStringLiteral("Log started: ") + FormatDateTime(now, QStringLiteral("MM/DD/YYYY")));
            endLine();
        }
        put(text + QStringLiteral(": "));
        tabToTimeColumn();
        put(FormatDateTime(now, QStringLiteral("Long Time")));
        if (!elapsed.isEmpty())
            put(QStringLiteral(" Elapsed: ") + elapsed);
        endLine();
        // Moved on only when the entry is complete, so after a dropped entry the next elapsed time
        // still counts from the last one written.
        log.LastLogTime = now.time();
    } catch (const std::exception &) {
        if (app().program.DebugMode)
            EndProgram(1);
        // Otherwise the entry is dropped and the caller carries on.
    }
}

void TestForTermination(const QString &logPath)
{
    LogState &log = app().log;
    log.LogHeaderText = QStringLiteral("Examining Error File: '") + logPath + QLatin1Char('\'') + CrLf;
    // exists follows a link and is false for one whose target is gone; the second test still
    // catches that link.
    if (!QFileInfo::exists(logPath) && !IsSymbolicLink(logPath))
        return;
    try {
        // Only the log itself is read, never a file a symbolic link in its place
        // points to: what is read here may be copied and sent with a trouble report.
        QFile old;
        if (IsSymbolicLink(logPath) || !OpenRegularFileForReading(old, logPath))
            throw AppError(75, QStringLiteral("Path/File access error"));
        // Kept as raw bytes, so that the copy holds exactly what was examined.
        const QByteArray content = old.readAll();
        old.close();
        QTextStream in(content);
        bool collecting = false;
        bool collected = false;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            // Matches the message rtnFatalError logs: its first line starts with these 20
            // characters, and its third with "Terminating", which ends the collecting. A change to
            // either wording there has to be made here too.
            if (line.left(20).toUpper() == QLatin1String("UNEXPECTED ERROR IN "))
                collecting = true;
            else if (collecting && line.left(11).toUpper() == QLatin1String("TERMINATING"))
                break;
            if (collecting) {
                log.ErrorText += line;
                collected = true;
            }
        }
        if (!collected) {
            log.LogHeaderText += QStringLiteral("No Errors Found in Error Log.") + CrLf;
            return;
        }
        log.LogHeaderText += QStringLiteral("Errors Found in Error Log ") + CrLf;
        log.ErrorLogCopy = errorLogCopyPath();
        QFile::remove(log.ErrorLogCopy);
        log.LogHeaderText += QStringLiteral("Copying '") + logPath + QStringLiteral("' to '") + log.ErrorLogCopy + QLatin1Char('\'') + CrLf;
        QFile copy;
        if (!OpenFileForWritingNoFollow(copy, log.ErrorLogCopy, QIODevice::WriteOnly | QIODevice::Truncate)
            || copy.write(content) != content.size() || !copy.flush())
            throw AppError(75, QStringLiteral("Path/File access error"));
    } catch (const AppError &e) {
        if (app().program.DebugMode)
            EndProgram(1);
        // The number goes into the heading and openLog continues, so a failed examination or copy
        // does not cost this run its log.
        log.LogHeaderText += QStringLiteral("TestForTermination Error Detected: ") + QString::number(e.number()) + CrLf;
    }
}

QString GetElapsedTime(const QTime &since, const QTime &now)
{
    const int day = 86400;
    // Adding a day before the second remainder handles midnight: from 23:59:50 to 00:00:05 is 5 -
    // 86390 = -86385, which becomes 15. Whole days are lost, so 25 hours read as one.
    const int seconds = ((now.msecsSinceStartOfDay() / 1000 - since.msecsSinceStartOfDay() / 1000) % day + day) % day;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString GetElapsedTime(const QTime &since)
{
    return GetElapsedTime(since, TimeOfDay());
}

QString GetOSName()
{
    QString os = QProcessEnvironment::systemEnvironment().value(QStringLiteral("OS"));
    if (os.isEmpty())
        os = QSysInfo::kernelType();
    const OsFacts facts = osFacts();
    // A missing fact is filled in, so that the text keeps its five tab-separated fields.
    const auto field = [](const QString &v) { return v.isEmpty() ? QStringLiteral("<Error>") : v; };
    return QStringList{os, field(facts.productName), field(facts.buildNumber), field(facts.version), field(facts.updateLevel)}
        .join(QLatin1Char('\t'));
}

void closeRunLog()
{
    LogState &log = app().log;
    if (log.file) {
        log.file->close();
        // Without a file the next rtnWriteLog opens the log again, and because started stays set
        // it appends.
        log.file.reset();
    }
}

void rtnFatalError(const QString &label, const AppError &error)
{
    ProgramValues &p = app().program;
    DefaultCursor();
    p.MessageText = QStringLiteral("Unexpected Error in ") + label + QLatin1Char('\n')
                    + QStringLiteral("Error: ") + QString::number(error.number()) + QStringLiteral(";  ") + error.description() + QLatin1Char('\n')
                    + QStringLiteral("Terminating ") + p.ProgramTitle + QLatin1Char('\n')
                    + QStringLiteral("Record this error information and contact Tech Support") + QLatin1Char('\n') + QLatin1Char('\n')
                    + QStringLiteral("Press 'OK' to display the Error Log before terminating, or "
                                     "press 'CANCEL' to terminate the application without viewing the log.");
    // Stands if the message box itself fails; the log is then not shown.
    int answer = Msg::AnswerCancel;
    ErrorBoundary(IgnoreError, [&] { answer = MsgBox(p.MessageText, Msg::OkCancel | Msg::Critical | Msg::DefaultButton2, p.MessageTitle); });
    p.MsgResponse = answer;
    // From here on every error is ignored.
    ErrorBoundary(IgnoreError, [&] { rtnWriteLog(p.MessageText); });
    ErrorBoundary(IgnoreError, [] { rtnCloseAll(); });
    ErrorBoundary(IgnoreError, [] { rtnCloseConnection(); });
    if (answer == Msg::AnswerOk) {
        ErrorBoundary(IgnoreError, [&] {
            MsgBox(QStringLiteral("Opening Error Log for viewing.\nBe sure to print the log for future reference."),
                   Msg::Information, p.MessageTitle);
            ShowTextFile(QStringLiteral("Error Log"), runLogPath(), true);
        });
    }
    ErrorBoundary(IgnoreError, [] { rtnUnloadAllForms(); });
    EndProgram(1);
}

void TerminatedByUser(int mode)
{
    ProgramValues &p = app().program;
    ErrorBoundary(IgnoreError, [] { rtnCloseAll(); });
    DefaultCursor();
    // Mode 2 is the ordinary stop by the user and ends with code 0; any other mode is handled as a
    // fatal error, which ends with 1.
    if (mode != 2)
        rtnFatalError(QStringLiteral("TerminatedByUser"),
                      AppError(err::InvalidCall, QStringLiteral("Invalid procedure call or argument")));
    p.MessageText = QStringLiteral("Program") + QStringLiteral(" terminated by user");
    Beep();
    ErrorBoundary(IgnoreError, [&] { MsgBox(p.MessageText, Msg::Exclamation, p.MessageTitle); });
    EndProgram(0);
}

}  // namespace kv
