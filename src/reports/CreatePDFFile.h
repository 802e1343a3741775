// Exporting a report to a PDF file chosen by the user or beside the program.
#pragma once

#include <QString>
#include <functional>

namespace kv {

class Report;

// Runs the report and writes it as PDF. Silent: the file is the program's default
// PDF file (ProgramName & ".pdf" in the folder of the written files). Otherwise `fileName`, or, when that is empty, the file
// the user chooses in the file dialog (cancel writes nothing). A file that
// cannot be written (full disk, no right) is a message and leaves no file; other
// errors go to rtnFatalError under the label "CreatePDFFile". Returns the file
// written, empty when none was.
QString CreatePDFFile(Report &report, bool silent, const QString &fileName);

// Runs `write` (a report written to a file); when the file cannot be written
// (error 75) says so in a message and returns false; other errors pass on.
bool WriteReportFile(const std::function<bool()> &write);

// Asks for an output file with the program's file dialog: title "Select Output
// File Name", started in the program folder with ProgramName & `extension`
// proposed. Empty text when the user cancelled.
QString AskOutputFileName(const QString &filter, const QString &extension);

}  // namespace kv
