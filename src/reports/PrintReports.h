// The component lists and the empty amplifier sheet, produced for the report
// menu by report number.
#pragma once

#include <QString>
#include <memory>

namespace kv {

// Produces report `reportNumber` (1 the standard resistor list, 2 the standard
// capacitor list, 3 the empty amplifier sheet; any other number nothing) under
// the title `reportName`, sent where app().reports.ReportOutputMode says.
void PrintReports(short reportNumber, const QString &reportName);

class Report;
// Report `reportNumber` prepared as PrintReports prepares it (layout, margins,
// data control on CurrentConnect, events, title `reportName`), not yet run;
// null for a number that has no report.
std::shared_ptr<Report> NumberedReport(short reportNumber, const QString &reportName);

}  // namespace kv
