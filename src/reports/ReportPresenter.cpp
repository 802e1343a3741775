/*
 * Turns the installed presenter pointer into a reference, so callers need no null check.
 */
#include "reports/ReportPresenter.h"

#include "core/ProgramValues.h"
#include "platform/AppError.h"

namespace kv {

ReportPresenter &reportPresenter()
{
    if (!app().installed.reportPresenter)
        throw objectNotSet();
    return *app().installed.reportPresenter;
}

}  // namespace kv
