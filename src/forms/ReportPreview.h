// The report preview window and printing on the Widgets side.
#pragma once

#include "reports/ReportPresenter.h"

#include <functional>

class QPrinter;

namespace kv {

class WidgetReportPresenter : public ReportPresenter
{
public:
    // A preview: a print preview dialog that owns the report and deletes itself
    // when closed (object name "ReportPreview").
    bool show(std::shared_ptr<Report> report, bool modal) override;
    void print(std::shared_ptr<Report> report, bool withDialog) override;

    // Called on each printer before it prints (tests send the printer to a PDF file).
    std::function<void(QPrinter &)> preparePrinter;
};

// The program's presenter, installed in app().installed.reportPresenter.
WidgetReportPresenter &InstallReportPresenter();

}  // namespace kv
