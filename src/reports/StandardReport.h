// What every report of the program shares: its preparation, its title lines,
// the company logo and the page number of its footer.
#pragma once

#include <QString>

namespace kv {

class Report;

// Before use: the progress display off, one copy, the margins in twips (left
// and right `sides`, top and bottom `topAndBottom`).
void PrepareReport(Report &report, int sides, int topAndBottom);

// The header and footer texts: an empty period line, "Report Printed on " and
// today (MM/DD/YYYY), the title, the report's Tag, "Report - " and the title.
void SetReportTitle(Report &report, const QString &title);

// Report start: the company logo into imgCompanyLogo (errors ignored).
void LoadCompanyLogo(Report &report);

// Page-footer format: lblPageNumber = "Page " & the page number & " of ".
void ShowPageNumber(Report &report);

}  // namespace kv
