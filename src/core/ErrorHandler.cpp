/*
 * Converts whatever exception a body throws into an AppError and passes it to a chosen action;
 * Guarded joins ErrorBoundary, currentError and StandardErrorHandler into one call.
 */
#include "core/ErrorHandler.h"

#include "core/ProgramValues.h"
#include "core/RunLog.h"
#include "platform/Termination.h"

namespace kv {

AppError currentError()
{
    try {
        // Rethrows the exception being handled, so call this only inside a catch block; with none
        // in flight, std::terminate runs.
        throw;
    } catch (const AppError &e) {
        return e;
    } catch (const std::bad_alloc &) {
        // Caught before std::exception, its base class, which would otherwise report it as
        // InvalidCall.
        return AppError(7, QStringLiteral("Out of memory"));
    } catch (const std::exception &e) {
        return AppError(err::InvalidCall, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return AppError(err::InvalidCall, QStringLiteral("Invalid procedure call or argument"));
    }
}

bool ErrorBoundary(const ErrorAction &onError, const std::function<void()> &body)
{
    try {
        body();
        return true;
    } catch (const ProgramEnded &) {
        // Must come before the catch-all, which would hand the ending to onError.
        throw;
    } catch (...) {
        // Anything onError throws leaves this function, since sibling handlers do not catch it.
        onError(currentError());
        return false;
    }
}

void StandardErrorHandler(const QString &label, const AppError &error, std::initializer_list<long> passed)
{
    for (long number : passed)
        if (number == error.number())
            return;
    if (app().program.DebugMode)
        EndProgram(1);
    rtnFatalError(label, error);
}

bool Guarded(const QString &label, const std::function<void()> &body, std::initializer_list<long> passed)
{
    return ErrorBoundary([&](const AppError &error) { StandardErrorHandler(label, error, passed); }, body);
}

void IgnoreError(const AppError &)
{
}

void EnterDebugMode(const AppError &)
{
    app().program.DebugMode = true;
}

}  // namespace kv
