// The standard error handler of a procedure: named errors pass, anything else
// ends the program at once under DebugMode or reports through rtnFatalError with
// the procedure's label. Nothing escapes it but the program's own ending.
#pragma once

#include "platform/AppError.h"

#include <QString>
#include <functional>
#include <initializer_list>

namespace kv {

// Runs `body`. Returns true when it completed; false when it stopped on one of
// the `passed` error numbers (the caller goes on with its next step).
bool Guarded(const QString &label, const std::function<void()> &body, std::initializer_list<long> passed = {});

// Runs `body`, ignoring every error (procedures whose failure does not matter).
// Returns true when it completed.
bool IgnoringErrors(const std::function<void()> &body);

// Turns any exception in flight into an AppError (unknown ones as error 5).
AppError currentError();

// Runs a window event handler: nothing leaves it, not even the program's own
// ending (which, in the program, never returns anyway).
void EventBoundary(const QString &label, const std::function<void()> &handler);

}  // namespace kv
