#include "core/ErrorHandler.h"

#include "core/ProgramValues.h"
#include "core/RunLog.h"
#include "platform/Termination.h"

namespace kv {

AppError currentError()
{
    try {
        throw;
    } catch (const AppError &e) {
        return e;
    } catch (const std::bad_alloc &) {
        return AppError(7, QStringLiteral("Out of memory"));
    } catch (const std::exception &e) {
        return AppError(err::InvalidCall, QString::fromLocal8Bit(e.what()));
    }
}

bool Guarded(const QString &label, const std::function<void()> &body, std::initializer_list<long> passed)
{
    try {
        body();
        return true;
    } catch (const std::exception &) {
        const AppError error = currentError();
        for (long number : passed)
            if (number == error.number())
                return false;
        if (app().program.DebugMode)
            EndProgram(1);
        rtnFatalError(label, error);
    }
}

void EventBoundary(const QString &label, const std::function<void()> &handler)
{
    try {
        Guarded(label, handler);
    } catch (const ProgramEnded &) {
        // The program has ended; the handler has nothing left to do.
    }
}

bool IgnoringErrors(const std::function<void()> &body)
{
    try {
        body();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

}  // namespace kv
