// The run log beside the program, and the fatal-error ending.
//
// Each run rewrites <ProgramName>.log at its first entry, after examining the
// previous run's log: when that run ended with an unexpected error, the log is
// kept as <ProgramName>Error.log and its error text is held in ErrorText. Both
// lie beside the program when this user may write there, else in the user's
// data folder; the log's header names the file.
#pragma once

#include "platform/AppError.h"

#include <QString>
#include <QTime>

namespace kv {

// Appends one entry; opens the log at the first entry of the run. Never reports
// an error to the caller.
void rtnWriteLog(const QString &text);

// Examines the previous log at logPath (called while the log is being opened).
void TestForTermination(const QString &logPath);

// "HH:MM:SS" of the time from `since` to now; a change of day still gives a
// positive difference.
QString GetElapsedTime(const QTime &since);
QString GetElapsedTime(const QTime &since, const QTime &now);

// The operating-system description for the log header.
QString GetOSName();

// Shows the error of `label`, logs it, closes everything, offers the log and ends
// the program. Never returns.
[[noreturn]] void rtnFatalError(const QString &label, const AppError &error);

// Ends the program on the user's request (mode 2).
[[noreturn]] void TerminatedByUser(int mode);

// Closes the log file (part of closing everything at the end).
void closeRunLog();

// The path of this run's log, and of the copy of a failed run's log.
QString runLogPath();
QString errorLogCopyPath();

}  // namespace kv
