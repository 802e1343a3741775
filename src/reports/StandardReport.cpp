/*
 * Gives a report its margins, captions, logo and page label by setting its properties and the
 * captions of controls looked up by fixed names. The functions keep no state, so a report calls
 * each at the moment its values are due.
 */
#include "reports/StandardReport.h"

#include "core/ErrorHandler.h"
#include "core/NumberFormat.h"
#include "platform/Clock.h"
#include "reports/CompanyLogo.h"
#include "reports/Report.h"

namespace kv {

void PrepareReport(Report &report, int sides, int topAndBottom)
{
    report.ShowProgress = false;
    report.Copies = 1;
    report.LeftMargin = sides;
    report.RightMargin = sides;
    report.TopMargin = topAndBottom;
    report.BottomMargin = topAndBottom;
}

void SetReportTitle(Report &report, const QString &title)
{
    report.control(QStringLiteral("lblReportPeriod")).setCaption(QString());
    report.control(QStringLiteral("lblReportDate"))
        .setCaption(QStringLiteral("Report Printed on ") + Today().toString(QStringLiteral("MM/dd/yyyy")));
    report.control(QStringLiteral("lblReportHeader")).setCaption(title);
    report.Tag = title;
    report.control(QStringLiteral("lblReportName")).setCaption(QStringLiteral("Report - ") + title);
}

void LoadCompanyLogo(Report &report)
{
    // The lambda holds the control lookup as well as the file lookup, so a failure in either one
    // leaves the report running without a logo.
    ErrorBoundary(IgnoreError, [&] { report.control(QStringLiteral("imgCompanyLogo")).picture = CompanyLogoFile(); });
}

void ShowPageNumber(Report &report)
{
    // Page 1234 reads "Page 1,234 of "; the total is not part of this caption.
    report.control(QStringLiteral("lblPageNumber"))
        .setCaption(QStringLiteral("Page ") + FormatNumber(report.pageNumber(), QStringLiteral("#,##0")) + QStringLiteral(" of "));
}

}  // namespace kv
