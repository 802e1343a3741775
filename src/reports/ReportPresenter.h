// Showing and printing a report: the preview window and the printer live in
// the window layer, which installs its presenter in app().installed.
#pragma once

#include <memory>

namespace kv {

class Report;

class ReportPresenter
{
public:
    virtual ~ReportPresenter() = default;

    // Runs the report and shows it in a preview (maximized when its WindowState
    // is 2), modal or not; the preview keeps the report and stays open after
    // the caller returns. Returns false when a modeless preview is refused
    // because a modal window is open (nothing shown; the caller may show it
    // modal). A report that unloads itself shows nothing and returns true.
    virtual bool show(std::shared_ptr<Report> report, bool modal) = 0;

    // Runs the report and prints it, after the printer dialog when
    // `withDialog` (cancel prints nothing), else on the default printer.
    virtual void print(std::shared_ptr<Report> report, bool withDialog) = 0;
};

// The installed presenter; throws AppError (object not set) when none is installed.
ReportPresenter &reportPresenter();

}  // namespace kv
