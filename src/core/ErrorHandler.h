// The one error boundary of the program: it runs a body, catches every error the
// body raises and hands it, as an AppError, to what the caller says to do with it.
// The standard handler of a procedure is its one named variant, Guarded.
#pragma once

#include "platform/AppError.h"

#include <QString>
#include <functional>
#include <initializer_list>

namespace kv {

// What a procedure does with an error: returning lets the caller go on; ending
// the program never returns.
using ErrorAction = std::function<void(const AppError &)>;

// Runs `body`. Any error it raises (AppError, another std::exception or an
// unknown exception, turned into an AppError by currentError()) goes to
// `onError`. The program's own ending (ProgramEnded) is no error and passes
// through. Returns true when `body` completed, false after `onError` returned.
bool ErrorBoundary(const ErrorAction &onError, const std::function<void()> &body);

// The standard handler: the `passed` error numbers return (the caller goes on
// with its next step); anything else ends the program at once under DebugMode,
// else goes to rtnFatalError with the procedure's label.
void StandardErrorHandler(const QString &label, const AppError &error, std::initializer_list<long> passed = {});

// ErrorBoundary with the standard handler. Returns true when `body` completed;
// false when it stopped on one of the `passed` error numbers.
bool Guarded(const QString &label, const std::function<void()> &body, std::initializer_list<long> passed = {});

// Error actions for ErrorBoundary.
// Does nothing: procedures whose failure does not matter.
void IgnoreError(const AppError &error);
// A step of start-up: an error sets DebugMode and start-up goes on.
void EnterDebugMode(const AppError &error);

// Turns the exception in flight into an AppError (unknown ones as error 5).
AppError currentError();

}  // namespace kv
