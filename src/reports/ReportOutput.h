// A run report put on paper, into a PDF file or into a plain text file.
#pragma once

#include <QString>

class QPagedPaintDevice;

namespace kv {

class Report;

// Runs the report (once) and draws its pages onto `device` (a PDF writer, a
// printer). Returns false when the report unloaded itself: nothing is drawn.
// Throws AppError when the device cannot be painted on.
bool DrawReport(Report &report, QPagedPaintDevice &device);

// Writes the report as a PDF file, replacing the file. False when the report
// unloaded itself (no file written); throws AppError when the file cannot be written.
bool WriteReportPdf(Report &report, const QString &fileName);

// The report as plain text: the header texts, one line per detail row (fields
// and check boxes, "[X]" or "[ ]" before the check box's legend), then the
// footer texts. Empty when the report unloaded itself.
QString ReportText(Report &report);
// Writes ReportText to a file (UTF-8). False when the report unloaded itself (no
// file written); throws AppError when the file cannot be written.
bool WriteReportText(Report &report, const QString &fileName);

}  // namespace kv
