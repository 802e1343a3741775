// Exporting a report to a PDF file chosen by the user or beside the program.
#pragma once

#include <QString>

namespace kv {

class Report;

// Runs the report and writes it as PDF. Silent: the file is the program's default
// PDF file (ProgramName & ".pdf" in the folder of the written files). Otherwise `fileName`, or, when that is empty, the file
// the user chooses in the file dialog (cancel writes nothing). Errors go to
// rtnFatalError under the label "CreatePDFFile". Returns the file written,
// empty when none was.
QString CreatePDFFile(Report &report, bool silent, const QString &fileName);

// Asks for an output file with the program's file dialog: title "Select Output
// File Name", started in the program folder with ProgramName & `extension`
// proposed. Empty text when the user cancelled.
QString AskOutputFileName(const QString &filter, const QString &extension);

}  // namespace kv
